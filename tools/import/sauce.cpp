/*
 * Splits a whole art file into its art bytes and an optional SAUCE record taken from its last 128
 * bytes, with the comment block that may stand before it. split_art_file reads the record's fields
 * at fixed offsets through field and little_16, moves the end of the art back past the record and
 * any comment block, then cuts the art at the first Ctrl-Z before that end. sauce_type_name turns
 * the two type bytes into a word, and sauce_refusal uses it to say why anything but plain text or
 * ANSI is declined.
 */
#include "tools/import/sauce.h"

#include <cstring>

namespace {

// A fixed-width text field: NULs and trailing blanks are padding.
std::string field(const uint8_t* bytes, size_t length) {
    // The string is built with an explicit length, so embedded NULs survive until the find below
    // cuts at the first one.
    std::string text(reinterpret_cast<const char*>(bytes), length);
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

int little_16(const uint8_t* p) {
    // Low byte first: bytes 0x50 0x00 give 80.
    return p[0] | (p[1] << 8);
}

} // namespace

ArtFile split_art_file(const std::vector<uint8_t>& bytes) {
    ArtFile file;
    size_t end = bytes.size();
    if (bytes.size() >= SAUCE_RECORD_BYTES) {
        const uint8_t* record = bytes.data() + bytes.size() - SAUCE_RECORD_BYTES;
        if (std::memcmp(record, "SAUCE00", 7) == 0) {
            SauceRecord& s = file.sauce;
            s.present = true;
            s.title = field(record + 7, 35);
            s.author = field(record + 42, 20);
            s.group = field(record + 62, 20);
            s.date = field(record + 82, 8);
            s.data_type = record[94];
            s.file_type = record[95];
            s.width = little_16(record + 96);
            s.height = little_16(record + 98);
            s.flags = record[105];
            s.font = field(record + 106, 22);
            end = bytes.size() - SAUCE_RECORD_BYTES;
            // The comment block, when the record counts one and it is there.
            size_t lines = record[104];
            // Two comment lines make 5 + 2 * 64 = 133 bytes just before the record.
            size_t block = 5 + lines * SAUCE_COMMENT_BYTES;
            // When the count is nonzero but "COMNT" is not where the count puts it, the comments
            // are ignored and the art runs up to the record itself.
            if (lines > 0 && end >= block &&
                std::memcmp(bytes.data() + end - block, "COMNT", 5) == 0) {
                for (size_t i = 0; i < lines; i++) {
                    s.comments.push_back(
                        field(bytes.data() + end - block + 5 + i * SAUCE_COMMENT_BYTES,
                              SAUCE_COMMENT_BYTES));
                }
                end -= block;
            }
            s.offset = end;
        }
    }
    const uint8_t* art = bytes.data();
    // The search stops at end, so a 0x1A inside the record or the comments is not taken as the end
    // of the art; an empty art range skips memchr altogether.
    const void* z = end > 0 ? std::memchr(art, CTRL_Z, end) : nullptr;
    file.ctrl_z = z != nullptr;
    file.art_length =
        z != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(z) - art) : end;
    return file;
}

std::string sauce_type_name(const SauceRecord& sauce) {
    static const char* const CHARACTER_TYPES[] = {"ASCII",     "ANSi",    "ANSiMation",
                                                  "RIPScript", "PCBoard", "Avatar",
                                                  "HTML",      "Source",  "TundraDraw"};
    static const char* const DATA_TYPES[] = {"no type", "character", "bitmap",
                                             "vector",  "audio",     "BinaryText",
                                             "XBin",    "archive",   "executable"};
    if (sauce.data_type == SAUCE_DATA_CHARACTER) {
        // Out-of-range type numbers are checked before indexing the tables and are reported by
        // number instead.
        if (sauce.file_type >= 0 && sauce.file_type < 9) return CHARACTER_TYPES[sauce.file_type];
        return "character data of file type " + std::to_string(sauce.file_type);
    }
    if (sauce.data_type >= 0 && sauce.data_type < 9) return DATA_TYPES[sauce.data_type];
    return "data type " + std::to_string(sauce.data_type);
}

std::string sauce_refusal(const SauceRecord& sauce) {
    // A file with no record, or a record of data type none, is accepted as it is.
    if (!sauce.present || sauce.data_type == SAUCE_DATA_NONE) return "";
    bool text = sauce.data_type == SAUCE_DATA_CHARACTER &&
                (sauce.file_type == SAUCE_FILE_ASCII || sauce.file_type == SAUCE_FILE_ANSI);
    if (!text) return "SAUCE says " + sauce_type_name(sauce) + ", not ANSI or plain text";
    return "";
}
