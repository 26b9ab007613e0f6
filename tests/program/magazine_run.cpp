/*
 * Helpers for the whole-run tests. make_magazine_dir writes a small issue into a fresh directory.
 * The other helpers read an 80x25 text image stored as pairs of character and attribute bytes.
 * main_menu_looks sums up the main menu's highlighting in a short string.
 */
#include "tests/program/magazine_run.h"

#include "platform/cp437.h"

#include <string>

// Each entry is a \x9F title line, a \xA0 byline, its text and a \xA1 end line, with lines ending
// in CR LF. The second picture has no colour reset and no final CR LF.
std::string make_magazine_dir(std::string_view name, bool with_pictures) {
    std::string dir = make_temp_dir(name);
    std::string articles;
    articles += "\x9F";
    articles += FIRST_ARTICLE_TITLE;
    articles += "\r\n\xA0the editors\r\nhello and welcome, reader.\r\n\r\nenjoy.\r\n\xA1\r\n\r\n";
    articles += "\x9F";
    articles += SECOND_ARTICLE_TITLE;
    articles += "\r\n\xA0modem kid\r\nNO CARRIER\r\n\xA1\r\n\r\n";
    articles += "\x9FLast words\r\n\xA0the editors\r\nsee you.\r\n\xA1\r\n";
    write_file(dir + "/ARTICLE.DAT", articles);
    if (with_pictures) {
        write_file(dir + "/PICS.DAT", "\x9F"
                                      "Sunrise\r\n\xA0"
                                      "artist one\r\n-\r\n\x1B[1;33mSUN\x1B[0m\r\n\xA1\r\n"
                                      "\x9F"
                                      "Night\r\n\xA0"
                                      "artist two\r\n-\r\n\x1B[34mMOON\xA1\r\n");
    }
    return dir;
}

// The cell at (column, row) starts at byte ((row - 1) * 80 + column - 1) * 2, so row 2, column 1
// is byte 160.
std::string image_row_text(const uint8_t* image, int row) {
    std::string text;
    for (int column = 1; column <= 80; column++)
        text += cp437_utf8(image[((row - 1) * 80 + column - 1) * 2]);
    return text;
}

// Two hex digits per cell, high nibble first: attribute 0x1F gives "1F".
std::string image_row_attrs(const uint8_t* image, int row) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string attrs;
    for (int column = 1; column <= 80; column++) {
        uint8_t attr = image[((row - 1) * 80 + column - 1) * 2 + 1];
        attrs += HEX[attr >> 4];
        attrs += HEX[attr & 15];
    }
    return attrs;
}

// Returns one hex digit per menu item, the foreground nibble of its first cell, such as "F888".
// Returns "no dump" when there are not 25 rows.
std::string main_menu_looks(const HeadlessRun& run) {
    if (run.attr_rows.size() != 25) return "no dump";
    const std::pair<int, int> first_cells[] = {{59, 12}, {59, 14}, {60, 16}, {64, 18}};
    std::string looks;
    for (const auto& [column, row] : first_cells)
        looks += run.attr_rows[row - 1][(column - 1) * 2 + 1];
    return looks;
}
