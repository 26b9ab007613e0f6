// psf_to_font FONT.psf.gz OUTPUT.cpp: takes an 8x16 Linux console font (PSF 1
// or 2, gzip-compressed or not) and writes VGA_FONT, its glyphs reordered so
// that entry b is the glyph of code page 437 byte b. The order comes from the
// font's Unicode table, never from its glyph positions: a byte the font has no
// glyph for fails the build.
#include "platform/cp437.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Rows per glyph and bytes per glyph of the accepted fonts, and the row count written per entry,
// 16 like VGA_GLYPH_HEIGHT.
constexpr int GLYPH_HEIGHT = 16;

// The header values parse_font reads; glyphs_offset is where glyph bitmaps start in the file's
// bytes.
struct ConsoleFont {
    int glyph_count = 0;
    int height = 0;
    int width = 0;
    int bytes_per_glyph = 0;
    size_t glyphs_offset = 0;
    std::map<char32_t, int> glyph_of; // first glyph listed for each code point
};

// Kept global so fail can prefix every message with the font's path.
std::string font_path;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", font_path.c_str(), message.c_str());
    std::exit(1);
}

// zlib's gzopen reads an uncompressed file unchanged, so one path serves both; a negative gzread
// result after the loop means corrupt data.
std::vector<uint8_t> read_gzip_or_plain(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb"); // reads plain files as they are
    if (file == nullptr) fail("cannot read");
    std::vector<uint8_t> data;
    uint8_t buffer[16384];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    gzclose(file);
    if (n < 0) fail("corrupt gzip data");
    return data;
}

// Little-endian 32-bit value at at; callers check the size before calling.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// PSF 1: a 16-bit code point list per glyph, 0xFFFE before sequences, 0xFFFF at its end.
void read_psf1_table(const std::vector<uint8_t>& d, size_t at, ConsoleFont* font) {
    // Each glyph's list ends at 0xFFFF; emplace keeps the first glyph seen, so a code point listed
    // twice maps to its earlier glyph.
    for (int glyph = 0; glyph < font->glyph_count; glyph++) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > d.size()) fail("Unicode table ends early");
            char32_t value = d[at] | d[at + 1] << 8;
            at += 2;
            if (value == 0xFFFF) break;
            // Entries from 0xFFFE onward are sequences of several code points, which cannot name
            // one byte's glyph, so they are skipped up to the terminator.
            if (value == 0xFFFE) in_sequence = true;
            if (!in_sequence) font->glyph_of.emplace(value, glyph);
        }
    }
}

// PSF 2: UTF-8 per glyph, 0xFE before sequences, 0xFF at its end.
void read_psf2_table(const std::vector<uint8_t>& d, size_t at, ConsoleFont* font) {
    for (int glyph = 0; glyph < font->glyph_count; glyph++) {
        bool in_sequence = false;
        for (;;) {
            if (at >= d.size()) fail("Unicode table ends early");
            uint8_t lead = d[at];
            if (lead == 0xFF) {
                at++;
                break;
            }
            if (lead == 0xFE) {
                in_sequence = true;
                at++;
                continue;
            }
            // The lead byte gives the count of continuation bytes: below 0x80 none, 0xE0 to 0xEF
            // two, 0xF0 and above three, otherwise one.
            int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            // Also needs a byte after the character, which a complete list always has in its 0xFF
            // terminator.
            if (at + extra >= d.size()) fail("Unicode table ends early");
            // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For C3 A9: 0x03,
            // then 0x03 << 6 | 0x29 = 0xE9.
            char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int i = 1; i <= extra; i++)
                value = value << 6 | (d[at + i] & 0x3F);
            at += extra + 1;
            if (!in_sequence) font->glyph_of.emplace(value, glyph);
        }
    }
}

ConsoleFont parse_font(const std::vector<uint8_t>& d) {
    ConsoleFont font;
    // PSF 1: mode bit 0 means 512 glyphs, bit 1 means a Unicode table follows; glyphs are 8 pixels
    // wide, one byte per row.
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        uint8_t mode = d[2];
        font.glyph_count = (mode & 1) ? 512 : 256;
        font.height = d[3];
        font.width = 8;
        font.bytes_per_glyph = font.height;
        font.glyphs_offset = 4;
        if (!(mode & 2)) fail("font has no Unicode table");
        // The Unicode table follows the glyph bitmaps directly.
        size_t table = font.glyphs_offset + static_cast<size_t>(font.glyph_count) * font.height;
        if (table > d.size()) fail("font is truncated");
        read_psf1_table(d, table, &font);
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        uint32_t header_size = le32(d, 8);
        uint32_t flags = le32(d, 12);
        font.glyph_count = static_cast<int>(le32(d, 16));
        font.bytes_per_glyph = static_cast<int>(le32(d, 20));
        font.height = static_cast<int>(le32(d, 24));
        font.width = static_cast<int>(le32(d, 28));
        font.glyphs_offset = header_size;
        if (!(flags & 1)) fail("font has no Unicode table");
        // The bounds keep count times bytes per glyph small enough to compute and compare with the
        // file size.
        if (font.glyph_count <= 0 || font.glyph_count > 65536 || font.bytes_per_glyph <= 0 ||
            font.bytes_per_glyph > 4096)
            fail("font header is out of range");
        size_t table =
            font.glyphs_offset + static_cast<size_t>(font.glyph_count) * font.bytes_per_glyph;
        if (table > d.size()) fail("font is truncated");
        read_psf2_table(d, table, &font);
    } else {
        fail("not a PSF console font");
    }
    // Checked after either version, so only 8x16 fonts with one byte per row pass.
    if (font.width != 8 || font.height != GLYPH_HEIGHT || font.bytes_per_glyph != GLYPH_HEIGHT)
        fail("need an 8x16 font, this one is " + std::to_string(font.width) + "x" +
             std::to_string(font.height));
    return font;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_to_font FONT.psf[.gz] OUTPUT.cpp\n");
        // 64 is the conventional usage-error status.
        return 64;
    }
    font_path = argv[1];
    std::vector<uint8_t> data = read_gzip_or_plain(font_path);
    ConsoleFont font = parse_font(data);

    std::string out = "// Generated by psf_to_font from " + font_path + ".\n";
    out += "#include \"platform/vga/vga_font.h\"\n\nconst uint8_t VGA_FONT[256][VGA_GLYPH_HEIGHT] "
           "= {\n";
    char text[64];
    for (int byte = 0; byte < 256; byte++) {
        char32_t code_point = CP437_TO_UNICODE[byte];
        const uint8_t* glyph = nullptr;
        // Byte 0 is looked up in no table and gets sixteen zero rows.
        if (byte != 0) { // byte 0 shows as a blank cell
            auto found = font.glyph_of.find(code_point);
            if (found == font.glyph_of.end()) {
                std::snprintf(text, sizeof text, "no glyph for byte 0x%02X (U+%04X)", byte,
                              static_cast<unsigned>(code_point));
                fail(text);
            }
            // Points into the file's bytes at the chosen glyph's bitmap.
            glyph = &data[font.glyphs_offset +
                          static_cast<size_t>(found->second) * font.bytes_per_glyph];
        }
        std::snprintf(text, sizeof text, "    /* 0x%02X */ {", byte);
        out += text;
        for (int row = 0; row < GLYPH_HEIGHT; row++) {
            std::snprintf(text, sizeof text, "0x%02X%s", glyph ? glyph[row] : 0,
                          row + 1 < GLYPH_HEIGHT ? ", " : "},\n");
            out += text;
        }
    }
    out += "};\n";

    // Written to a temporary name and renamed, so a failed write never leaves a partial file at
    // the output path.
    std::string temp_path = std::string(argv[2]) + ".tmp";
    FILE* file = std::fopen(temp_path.c_str(), "wb");
    if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0 || std::rename(temp_path.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: error: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
