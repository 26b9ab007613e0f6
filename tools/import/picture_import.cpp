/*
 * Turns one art file's bytes into an ImportedPicture in a fixed order: it splits off SAUCE,
 * refuses files that are not ANSI, settles the width and iCE, draws the art by the console's
 * rules, writes it in the reader's dialect and replays it through check_with_reader, then chooses
 * the title and byline. Each refusal returns false with one message and stops there. The grid's
 * notes, the writer's notes and the name choices only add warnings. out is filled as the steps go,
 * so after a failure it holds a partial result.
 */
#include "tools/import/picture_import.h"

#include "platform/cp437.h"
#include "tools/import/dos_console.h"
#include "tools/import/reader_check.h"

#include <algorithm>
#include <cctype>

namespace {

// Blanks around a text trimmed, control bytes (which a title line cannot
// show as they are) made blanks.
std::string clean_text(std::string text) {
    // Example: "\tDawn  " becomes " Dawn  " here and "Dawn" after the trim; a text of only blanks
    // and control bytes becomes empty.
    for (char& c : text) {
        auto b = static_cast<uint8_t>(c);
        if (b < 32 || b == 127) c = ' ';
    }
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string cut(const std::string& text, size_t bytes, const char* what,
                std::vector<std::string>* warnings) {
    // A text that fits passes unchanged with no warning; a cut text is cleaned again, which drops
    // a blank that the cut left at its end.
    if (text.size() <= bytes) return text;
    warnings->push_back(std::string(what) + " cut to the " + std::to_string(bytes) +
                        " bytes the gallery list shows");
    return clean_text(text.substr(0, bytes));
}

bool refused_extension(const std::string& path, std::string* kind) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const OTHERS[][2] = {{".bin", "BinaryText"}, {".xb", "XBin"},
                                            {".adf", "Artworx"},    {".idf", "iCE Draw"},
                                            {".tnd", "TundraDraw"}, {".pcb", "PCBoard"}};
    for (const auto& other : OTHERS) {
        // The match is on the suffix and ignores case; the name must be longer than the extension,
        // so a file named just ".xb" is not refused.
        std::string ext = other[0];
        if (lower.size() > ext.size() &&
            lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) {
            *kind = other[1];
            return true;
        }
    }
    return false;
}

} // namespace

std::string file_stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

bool import_picture(const std::string& path, const std::vector<uint8_t>& bytes,
                    const ImportOptions& options, ImportedPicture* out, std::string* error) {
    out->path = path;
    out->file = split_art_file(bytes);
    const SauceRecord& sauce = out->file.sauce;
    std::string kind;
    // Only a file without SAUCE is judged by its extension.
    if (!sauce.present && refused_extension(path, &kind)) {
        *error = "byte 0: a " + kind + " file holds cells, not ANSI; save it as .ans first";
        return false;
    }
    std::string refusal = sauce_refusal(sauce);
    if (!refusal.empty()) {
        *error = "byte " + std::to_string(bytes.size() - SAUCE_RECORD_BYTES + 94) + ": " + refusal;
        return false;
    }
    // The width comes from --width first, else from SAUCE's width for character data, else it is
    // 80; a SAUCE width of 160 is refused, not cut.
    int width = options.width > 0 ? options.width : ART_COLUMNS;
    if (options.width == 0 && sauce.present && sauce.data_type == SAUCE_DATA_CHARACTER &&
        sauce.width > 0) {
        width = sauce.width;
        if (width > ART_COLUMNS) {
            *error = "byte " + std::to_string(bytes.size() - SAUCE_RECORD_BYTES + 96) +
                     ": SAUCE gives a width of " + std::to_string(width) +
                     " columns; the reader shows 80";
            return false;
        }
    }
    // This also covers a caller that passes a width above 80 in options.
    if (width > ART_COLUMNS) {
        *error = "a width of " + std::to_string(width) + " columns; the reader shows 80";
        return false;
    }
    out->width = width;
    out->ice = options.ice || (sauce.present && (sauce.flags & SAUCE_FLAG_ICE) != 0);
    out->grid = draw_dos_art(bytes.data(), out->file.art_length, {.width = width, .ice = out->ice});
    // The message names what ended the art: the Ctrl-Z, else the SAUCE record, else the file's
    // end.
    if (out->grid.rows == 0) {
        *error = "byte " + std::to_string(out->file.art_length) + ": no art before " +
                 (out->file.ctrl_z ? "the Ctrl-Z"
                  : sauce.present  ? "the SAUCE record"
                                   : "the end");
        return false;
    }
    // The reader has one font, the VGA's code page 437.
    if (sauce.present && !sauce.font.empty() && sauce.font.rfind("IBM VGA", 0) != 0 &&
        sauce.font.rfind("IBM EGA", 0) != 0) {
        out->warnings.push_back("SAUCE asks for the font \"" + sauce.font +
                                "\"; the reader shows the VGA's code page 437");
    }
    for (const ImportNote& note : out->grid.notes)
        out->warnings.push_back(note.text);
    out->picture = write_reader_dialect(out->grid);
    for (const ImportNote& note : out->picture.notes)
        out->warnings.push_back(note.text);
    // A non-empty result means the reader draws the written body differently from what was
    // expected, so the art file itself is not blamed.
    std::string mismatch = check_with_reader(out->picture);
    if (!mismatch.empty()) {
        *error = "internal error: " + mismatch;
        return false;
    }

    // The title is --title, else SAUCE's title, else the file's stem converted to code page 437.
    std::string title = options.title ? clean_text(*options.title) : clean_text(sauce.title);
    if (title.empty()) title = clean_text(cp437_from_utf8(file_stem(path)));
    out->title = cut(title, TITLE_SHOWN_BYTES, "title", &out->warnings);
    std::string byline;
    if (options.byline) {
        byline = clean_text(*options.byline);
    } else {
        std::string author = clean_text(sauce.author), group = clean_text(sauce.group);
        byline = author.empty() ? group : group.empty() ? author : author + "/" + group;
        // The artist before the group when both do not fit.
        if (byline.size() > BYLINE_SHOWN_BYTES && !author.empty() && !group.empty() &&
            author.size() <= BYLINE_SHOWN_BYTES) {
            out->warnings.push_back("byline \"" + byline + "\" too long for the gallery list; \"" +
                                    author + "\" kept");
            byline = author;
        }
    }
    out->byline = cut(byline, BYLINE_SHOWN_BYTES, "byline", &out->warnings);
    return true;
}
