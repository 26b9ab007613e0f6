/*
 * Checks the contents of the built-in screen images and how the show functions put them on screen.
 * ImageRef pairs each image with its cell count, taking two bytes per cell: a glyph byte then an
 * attribute byte. image_cell turns a 1-based column and row into that pair. The table tests pin
 * down cells that other code writes into or reads. The ShowScreens tests fill the screen with a
 * pattern no image matches, then check which cells an image replaced. They also check what happens
 * to the console's window, cursor and text attribute.
 */
#include "platform/pc.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct ImageRef {
    const char* name;
    const uint8_t* cells;
    int cell_count;
};

// Cell counts are byte counts halved, since every cell takes a glyph byte and an attribute byte.
const ImageRef TITLE = {"TitleImage", TitleImage.data(), TITLE_IMAGE_BYTES / 2};
const ImageRef MAIN_MENU = {"MainMenuImage", MainMenuImage.data(), FULL_SCREEN_IMAGE_BYTES / 2};
const ImageRef TUNE_MENU = {"TuneMenuImage", TuneMenuImage.data(), FULL_SCREEN_IMAGE_BYTES / 2};
const ImageRef CLOSING = {"ClosingImage", ClosingImage.data(), FULL_SCREEN_IMAGE_BYTES / 2};
const ImageRef HEADER = {"ViewerHeaderStrip", ViewerHeaderStrip.data(), VIEWER_HEADER_BYTES / 2};

const uint8_t* image_cell(const ImageRef& image, int column, int row) {
    // Rows are 80 cells wide. For example, column 61 of row 2 gives index 80 + 60 = 140, which is
    // bytes 280 and 281.
    int index = (row - 1) * 80 + column - 1;
    // Records a failure naming the image and position when the cell lies past the image's end.
    EXPECT_LT(index, image.cell_count) << image.name << " (" << column << ", " << row << ")";
    return &image.cells[index * 2];
}

// An attribute byte is never negative, so -1 can mark a text whose attributes go unchecked.
constexpr int ANY_ATTR = -1;

// Cells that other parts of the program write into or rely on.
struct FixedText {
    const ImageRef* image;
    int column, row;
    std::string text; // code page 437 bytes
    int attr;         // of every cell of the text, or ANY_ATTR
};

// Attributes follow background * 16 + foreground, so 0x0F is white on black. Each text runs along
// one row from its starting column; for example, the 80 bytes at (1, 25) end exactly at column 80.
const FixedText FIXED_TEXTS[] = {
    {&TITLE, 1, 1, std::string(78, ' '), 0x0F},
    {&TITLE, 1, 11, std::string(80, ' '), 0x0F},
    {&TITLE, 1, 12, std::string(80, ' '), 0x0F},
    {&TITLE, 1, 13, std::string(11, ' '), 0x0F},
    {&TITLE, 12, 13, "L U C I D A W N    E L E C T R O N I C    M A G A Z I N E", ANY_ATTR},
    {&TITLE, 69, 13, std::string(12, ' '), 0x0F},
    {&MAIN_MENU, 59, 12, "in", 15},
    {&MAIN_MENU, 61, 12, "\xDD", 1},
    {&MAIN_MENU, 62, 12, " ", ANY_ATTR},
    {&MAIN_MENU, 63, 12, "troduction", 15},
    {&MAIN_MENU, 59, 14, "   articles   ", 8},
    {&MAIN_MENU, 60, 16, "art gallery", 8},
    {&MAIN_MENU, 64, 18, "quit", 8},
    {&MAIN_MENU, 1, 25, std::string(80, '\xDC'), ANY_ATTR},
    {&TUNE_MENU, 28, 17, "\x18/\x19 move bar, enter selects", ANY_ATTR},
    {&HEADER, 66, 1, "Line --/--", ANY_ATTR},
    {&HEADER, 66, 2, std::string(10, ' '), 0x0F},
    {&HEADER, 66, 3, "1234567BAR", ANY_ATTR},
    {&HEADER, 66, 4, "percentage", ANY_ATTR},
    {&HEADER, 1, 5, std::string(80, '\xC4'), ANY_ATTR},
    {&HEADER, 1, 6, std::string(70, ' '), 0x0F},
};

TEST(BuiltinImages, KeepTheCellsOtherPartsRelyOn) {
    for (const FixedText& fixed : FIXED_TEXTS) {
        SCOPED_TRACE(std::string(fixed.image->name) + " at (" + std::to_string(fixed.column) +
                     ", " + std::to_string(fixed.row) + ")");
        // Byte i of the text sits at column + i on the same row, never wrapping to the next one.
        for (size_t i = 0; i < fixed.text.size(); i++) {
            const uint8_t* cell = image_cell(*fixed.image, fixed.column + int(i), fixed.row);
            EXPECT_EQ(cell[0], static_cast<uint8_t>(fixed.text[i])) << "offset " << i;
            if (fixed.attr != ANY_ATTR) {
                EXPECT_EQ(cell[1], fixed.attr) << "offset " << i;
            }
        }
    }
}

TEST(BuiltinImages, TitleNameIsDrawnInRedDarkRedAndWhite) {
    std::set<int> attrs_used;
    // Rows 2 to 10 hold the title name. Blanks must be white on black, and the glyphs together
    // must use exactly the four listed attributes.
    for (int row = 2; row <= 10; row++) {
        for (int column = 1; column <= 80; column++) {
            const uint8_t* cell = image_cell(TITLE, column, row);
            if (cell[0] == ' ') {
                EXPECT_EQ(cell[1], 0x0F) << "blank at (" << column << ", " << row << ")";
                continue;
            }
            attrs_used.insert(cell[1]);
        }
    }
    EXPECT_EQ(attrs_used, (std::set<int>{0x04, 0x0C, 0x0F, 0x4C}));
    EXPECT_NE(image_cell(TITLE, 79, 1)[0], ' '); // the artist's tag
    EXPECT_NE(image_cell(TITLE, 80, 1)[0], ' ');
}

TEST(BuiltinImages, TitleLineHasRedNameGreyWordsAndWhiteBlanks) {
    const std::string line = "L U C I D A W N    E L E C T R O N I C    M A G A Z I N E";
    for (size_t i = 0; i < line.size(); i++) {
        int column = 12 + static_cast<int>(i);
        // "L U C I D A W N" is 15 bytes, at offsets 0 to 14, so the name takes columns 12 to 26.
        // Later letters are grey, and every space is white on black.
        uint8_t expected = line[i] == ' ' ? 0x0F : column <= 26 ? 0x0C : 0x07;
        EXPECT_EQ(image_cell(TITLE, column, 13)[1], expected) << "column " << column;
    }
}

TEST(BuiltinImages, TuneMenuPromptAlternatesBlueShadesAndItsBoxIsEmpty) {
    const std::string prompt = "select a k-spammy tune to read the mag by.";
    for (size_t i = 0; i < prompt.size(); i++) {
        const uint8_t* cell = image_cell(TUNE_MENU, 21 + int(i), 16);
        EXPECT_EQ(cell[0], static_cast<uint8_t>(prompt[i]));
        // Even offsets are blue (1) and odd offsets bright blue (9), starting with 1 at column 21.
        EXPECT_EQ(cell[1], i % 2 == 0 ? 1 : 9) << "offset " << i;
    }
    // Rows 20 to 23 must be blank between columns 3 and 78, while columns 1 and 80 hold glyphs.
    for (int row = 20; row <= 23; row++) {
        for (int column = 3; column <= 78; column++)
            EXPECT_EQ(image_cell(TUNE_MENU, column, row)[0], ' ') << column << ", " << row;
        // the box's sides
        EXPECT_NE(image_cell(TUNE_MENU, 1, row)[0], ' ');
        EXPECT_NE(image_cell(TUNE_MENU, 80, row)[0], ' ');
    }
}

TEST(BuiltinImages, ClosingLogoIsCyanAboveBlankRows) {
    int logo_cells = 0;
    for (int row = 1; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            const uint8_t* cell = image_cell(CLOSING, column, row);
            // From row 6 down every cell must be a white-on-black blank. Above row 6 blanks must
            // be too, and each glyph counts toward the logo.
            if (row >= 6 || cell[0] == ' ') {
                EXPECT_EQ(cell[0], ' ') << column << ", " << row;
                EXPECT_EQ(cell[1], 0x0F) << column << ", " << row;
                continue;
            }
            logo_cells++;
            EXPECT_TRUE(cell[1] == 0x03 || cell[1] == 0x0B || cell[1] == 0x0F)
                << column << ", " << row << " attr " << int(cell[1]);
        }
    }
    EXPECT_GT(logo_cells, 100);
}

TEST(BuiltinImages, ViewerHeaderPanel) {
    const char INFO[] = "info";
    // Rows 1 to 4 each hold byte 179 at column 61 with attribute 8. Column 63 spells "info"
    // downward, one letter per row, via INFO[row - 1].
    for (int row = 1; row <= 4; row++) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(image_cell(HEADER, 61, row)[0], 179);
        EXPECT_EQ(image_cell(HEADER, 61, row)[1], 8);
        EXPECT_EQ(image_cell(HEADER, 63, row)[0], INFO[row - 1]);
        for (int column : {62, 64, 65, 76, 77, 78, 79, 80}) {
            EXPECT_EQ(image_cell(HEADER, column, row)[0], ' ') << column;
            EXPECT_EQ(image_cell(HEADER, column, row)[1], 0x0F) << column;
        }
    }
    for (int column = 1; column <= 80; column++) {
        // Row 5's attributes are limited to 7 or 8, whatever its glyphs.
        uint8_t attr = image_cell(HEADER, column, 5)[1];
        EXPECT_TRUE(attr == 7 || attr == 8) << column;
    }
}

class ShowScreens : public testing::Test {
  protected:
    // Gives each row a glyph of its own ('a' + row, so row 1 is 'b') with attribute 0x5A. Any cell
    // an image leaves alone can then be told apart by its row.
    void SetUp() override {
        reset_machine();
        // A screen that differs from every image everywhere.
        for (int row = 1; row <= 25; row++)
            for (int column = 1; column <= 80; column++) {
                pc_cell(column, row)[0] = static_cast<uint8_t>('a' + row);
                pc_cell(column, row)[1] = 0x5A;
            }
    }
};

// The title covers rows 1 to 13. The window, cursor and text attribute set here must be the same
// afterwards.
TEST_F(ShowScreens, TitleScreenLeavesTheRowsBelowItAlone) {
    set_window(10, 14, 70, 20);
    move_cursor(3, 4);
    console.text_attr = 0x2E;
    show_title_screen();
    for (int row = 1; row <= 13; row++)
        for (int column = 1; column <= 80; column++)
            ASSERT_EQ(pc_cell(column, row)[0], image_cell(TITLE, column, row)[0]);
    for (int row = 14; row <= 25; row++) {
        EXPECT_EQ(screen_text(row), std::string(80, static_cast<char>('a' + row)));
        EXPECT_EQ(screen_attr(40, row), 0x5A);
    }
    EXPECT_EQ(console.window.left, 10);
    EXPECT_EQ(console.window.top, 14);
    EXPECT_EQ(cursor_column(), 3);
    EXPECT_EQ(cursor_row(), 4);
    EXPECT_EQ(console.text_attr, 0x2E);
}

// Each case starts from the same odd window and cursor. Afterwards both the window-relative cursor
// and the hardware cursor must be at (1, 1) in a full-screen window, while text_attr is unchanged.
TEST_F(ShowScreens, FullScreenImagesMakeTheWholeScreenTheWindow) {
    struct Case {
        const ImageRef* image;
        void (*show)();
    };
    const Case cases[] = {
        {&MAIN_MENU, show_main_menu_screen},
        {&TUNE_MENU, show_tune_menu_screen},
        {&CLOSING, show_closing_screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image->name);
        set_window(5, 5, 75, 17);
        move_cursor(7, 3);
        console.text_attr = 0x2E;
        c.show();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pc.screen), SCREEN_BYTES),
                  std::string(reinterpret_cast<const char*>(c.image->cells), SCREEN_BYTES));
        EXPECT_EQ(console.window.left, 1);
        EXPECT_EQ(console.window.top, 1);
        EXPECT_EQ(console.window.right, 80);
        EXPECT_EQ(console.window.bottom, 25);
        EXPECT_EQ(cursor_column(), 1);
        EXPECT_EQ(cursor_row(), 1);
        EXPECT_EQ(pc.cursor_column, 1);
        EXPECT_EQ(pc.cursor_row, 1);
        EXPECT_EQ(console.text_attr, 0x2E);
    }
}

// Uses the full-screen window left by reset_machine. The strip ends 70 cells into row 6, so the
// cursor stops at (71, 6) with no scroll. Unlike the other screens, text_attr ends as 0x0F.
TEST_F(ShowScreens, ViewerHeaderFromTheTopLeftDoesNotScroll) {
    console.text_attr = 0x2E;
    write_viewer_header();
    for (int i = 0; i < VIEWER_HEADER_BYTES / 2; i++) {
        int column = i % 80 + 1, row = i / 80 + 1;
        ASSERT_EQ(pc_cell(column, row)[0], ViewerHeaderStrip[i * 2]) << column << ", " << row;
        ASSERT_EQ(pc_cell(column, row)[1], ViewerHeaderStrip[i * 2 + 1]) << column << ", " << row;
    }
    EXPECT_EQ(screen_text(6, 71, 80), std::string(10, 'a' + 6)); // rest of row 6 kept
    for (int row = 7; row <= 25; row++)
        EXPECT_EQ(screen_text(row), std::string(80, static_cast<char>('a' + row)));
    EXPECT_EQ(cursor_column(), 71);
    EXPECT_EQ(cursor_row(), 6);
    EXPECT_EQ(console.text_attr, 0x0F);
}

// The window is screen rows 20 to 25, and the cursor's window row 3 is screen row 22. The strip
// needs window rows 3 to 8 but only 6 exist, so it scrolls twice. Strip row 1 thus moves from
// screen row 22 to 20, and strip row 5 from 26 to 24.
TEST_F(ShowScreens, ViewerHeaderWritesThroughTheWindowWithItsWrapping) {
    set_window(1, 20, 80, 25);
    move_cursor(1, 3);
    write_viewer_header();
    // Five rows and a part from window row 3 reach past the bottom: two scrolls.
    EXPECT_EQ(screen_text(19), std::string(80, 'a' + 19)); // above the window
    EXPECT_EQ(pc_cell(61, 20)[0], 179);                    // strip row 1 now on screen row 20
    EXPECT_EQ(screen_text(24, 1, 80), std::string(80, '\xC4'));
    EXPECT_EQ(cursor_row(), 6);
    EXPECT_EQ(cursor_column(), 71);
}

} // namespace
