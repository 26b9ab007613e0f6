// art_to_cells SOURCE.art OUTPUT.cpp: turns an image drawn as text into the
// cell array the program carries (character byte, attribute byte, ...).
//
// An .art file holds, in this order:
//   image NAME CELLS         the array's name and its number of cells
//   glyphs                   then one line per screen row, the row's glyphs
//   foreground               then one line per row, a hex digit per cell
//   background               then one line per row, a hex digit per cell
// Every row line is framed by '|' at both ends, so that trailing blanks
// survive editors. Rows are 80 cells wide, the last one CELLS mod 80 when that
// is not 0. Glyphs are code page 437 characters written in UTF-8; a cell's
// attribute is background * 16 + foreground (a background digit of 8 or more
// sets the blink bit). Lines starting with '#' outside the framed rows are
// comments. Anything else is an error that names the file, line and column.
#include "platform/cp437.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int ROW_CELLS = 80;

struct ArtSource {
    std::string path;
    std::vector<std::string> lines;
    size_t next_line = 0; // index into lines
};

struct ArtImage {
    std::string name;
    int cell_count = 0;
    std::vector<uint8_t> glyphs;
    std::vector<uint8_t> foreground;
    std::vector<uint8_t> background;
};

[[noreturn]] void fail(const ArtSource& source, size_t line_index, int column,
                       const std::string& message) {
    std::fprintf(stderr, "%s:%zu:%d: error: %s\n", source.path.c_str(), line_index + 1, column,
                 message.c_str());
    std::exit(1);
}

// Decodes one UTF-8 sequence at text[*at]; returns false on a malformed one.
bool decode_utf8(const std::string& text, size_t* at, char32_t* code_point) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(*at);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || *at + extra >= text.size()) return false;
    char32_t value = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
    for (int i = 1; i <= extra; i++) {
        uint8_t next = byte(*at + i);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    if ((extra == 1 && value < 0x80) || (extra == 2 && value < 0x800)) return false;
    *at += extra + 1;
    *code_point = value;
    return true;
}

// The next line that is not a comment or empty, outside framed rows.
const std::string& next_directive(ArtSource* source) {
    while (source->next_line < source->lines.size()) {
        const std::string& line = source->lines[source->next_line];
        if (!line.empty() && line[0] != '#') return line;
        source->next_line++;
    }
    fail(*source, source->lines.size(), 1, "unexpected end of file");
}

void expect_keyword(ArtSource* source, const std::string& keyword) {
    const std::string& line = next_directive(source);
    if (line != keyword) fail(*source, source->next_line, 1, "expected '" + keyword + "'");
    source->next_line++;
}

int row_count(int cell_count) {
    return (cell_count + ROW_CELLS - 1) / ROW_CELLS;
}

int row_width(int cell_count, int row) {
    int left = cell_count - row * ROW_CELLS;
    return left < ROW_CELLS ? left : ROW_CELLS;
}

// The code points between the frame bars of one row line, checked for width.
std::vector<char32_t> read_row(ArtSource* source, int width) {
    if (source->next_line >= source->lines.size())
        fail(*source, source->next_line, 1, "unexpected end of file inside a section");
    size_t index = source->next_line++;
    const std::string& line = source->lines[index];
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        fail(*source, index, 1, "a row must start and end with '|'");
    std::vector<char32_t> cells;
    size_t at = 1;
    while (at < line.size() - 1) {
        char32_t code_point = 0;
        size_t start = at;
        if (!decode_utf8(line, &at, &code_point) || at > line.size() - 1)
            fail(*source, index, static_cast<int>(start) + 1, "malformed UTF-8");
        cells.push_back(code_point);
    }
    if (static_cast<int>(cells.size()) != width)
        fail(*source, index, 1,
             "row holds " + std::to_string(cells.size()) + " cells, expected " +
                 std::to_string(width));
    return cells;
}

void read_glyphs(ArtSource* source, ArtImage* image) {
    expect_keyword(source, "glyphs");
    for (int row = 0; row < row_count(image->cell_count); row++) {
        size_t index = source->next_line;
        std::vector<char32_t> cells = read_row(source, row_width(image->cell_count, row));
        for (size_t i = 0; i < cells.size(); i++) {
            int byte = cells[i] == 0 ? -1 : cp437_from_unicode(cells[i]);
            if (byte < 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cells[i]));
                fail(*source, index, static_cast<int>(i) + 2,
                     std::string("no code page 437 glyph for ") + hex);
            }
            image->glyphs.push_back(static_cast<uint8_t>(byte));
        }
    }
}

void read_colour_layer(ArtSource* source, const ArtImage& image, const std::string& keyword,
                       std::vector<uint8_t>* out) {
    expect_keyword(source, keyword);
    for (int row = 0; row < row_count(image.cell_count); row++) {
        size_t index = source->next_line;
        std::vector<char32_t> cells = read_row(source, row_width(image.cell_count, row));
        for (size_t i = 0; i < cells.size(); i++) {
            char32_t c = cells[i];
            int digit = c >= '0' && c <= '9'   ? static_cast<int>(c - '0')
                        : c >= 'A' && c <= 'F' ? static_cast<int>(c - 'A' + 10)
                        : c >= 'a' && c <= 'f' ? static_cast<int>(c - 'a' + 10)
                                               : -1;
            if (digit < 0)
                fail(*source, index, static_cast<int>(i) + 2,
                     keyword + " cells are hex digits 0-F");
            out->push_back(static_cast<uint8_t>(digit));
        }
    }
}

ArtImage read_art(ArtSource* source) {
    ArtImage image;
    std::istringstream header(next_directive(source));
    std::string keyword;
    header >> keyword >> image.name >> image.cell_count;
    std::string rest;
    if (keyword != "image" || image.name.empty() || image.cell_count <= 0 || (header >> rest))
        fail(*source, source->next_line, 1, "expected 'image NAME CELLS'");
    source->next_line++;
    read_glyphs(source, &image);
    read_colour_layer(source, image, "foreground", &image.foreground);
    read_colour_layer(source, image, "background", &image.background);
    while (source->next_line < source->lines.size()) {
        const std::string& line = source->lines[source->next_line];
        if (!line.empty() && line[0] != '#')
            fail(*source, source->next_line, 1, "unexpected text after the background layer");
        source->next_line++;
    }
    return image;
}

std::string render_cpp(const ArtImage& image, const std::string& source_name) {
    std::string out = "// Generated by art_to_cells from " + source_name + "; edit that file.\n";
    out += "#include \"screen/builtin_screens.h\"\n\n#include <type_traits>\n\n";
    int bytes = image.cell_count * 2;
    out += "static_assert(std::tuple_size_v<std::remove_cv_t<decltype(" + image.name +
           ")>> == " + std::to_string(bytes) + ", \"" + source_name +
           " does not match the declared image size\");\n\n";
    out += "const std::remove_cv_t<decltype(" + image.name + ")> " + image.name + " = {\n";
    char cell[32];
    for (int i = 0; i < image.cell_count; i++) {
        if (i % 8 == 0) out += "   ";
        int attr = image.background[i] * 16 + image.foreground[i];
        std::snprintf(cell, sizeof cell, " 0x%02X, 0x%02X,", image.glyphs[i], attr);
        out += cell;
        if (i % 8 == 7 || i == image.cell_count - 1) out += "\n";
    }
    out += "};\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: art_to_cells SOURCE.art OUTPUT.cpp\n");
        return 64;
    }
    ArtSource source;
    source.path = argv[1];
    std::ifstream in(source.path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: error: cannot read\n", source.path.c_str());
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        source.lines.push_back(line);
    }
    ArtImage image = read_art(&source);
    std::string name = source.path.substr(source.path.find_last_of('/') + 1);
    std::string text = render_cpp(image, name);
    std::string temp_path = std::string(argv[2]) + ".tmp";
    FILE* out = std::fopen(temp_path.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0 || std::rename(temp_path.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: error: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
