/*
 * Checks the closing screen on the headless machine by running it once per test and inspecting
 * what it left behind. run_closing resets the machine, starts the trace, captures the palette,
 * sets the fader's no_vga_effects flag, hides the cursor and narrows the window before running the
 * screen, and returns only the "delay " trace entries. The tests compare every screen row's
 * characters and attributes with ClosingImage, check the cursor, colour and DAC left afterwards,
 * and check the pauses taken. Each run begins with reset_machine, so a test can call run_closing
 * more than once.
 */
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/closing_screen.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the closing screen on a machine with a hidden cursor and a narrow
// window, and returns the pauses it made, in milliseconds.
std::vector<std::string> run_closing(bool no_vga_effects) {
    reset_machine();
    // The trace is started before the screen runs so that every delay it makes is captured and
    // returned below.
    start_trace_capture();
    capture_palette();
    fader.no_vga_effects = no_vga_effects;
    // The cursor is hidden and the window narrowed first, so LeavesCursorVisibleBelowTheText can
    // show the closing screen undoes both rather than inheriting a visible cursor.
    hide_cursor();
    set_window(10, 3, 30, 9);
    run_closing_screen();
    return captured_trace("delay ");
}

// ClosingImage holds 80 by 25 cells of two bytes, character then attribute; column and row are
// 1-based, so column 1 of row 2 starts at byte (1 * 80 + 0) * 2 = 160.
const uint8_t* image_cell(int column, int row) {
    return &ClosingImage[((row - 1) * 80 + column - 1) * 2];
}

// Columns 1..length in attr, the rest of the row as the image has it.
void expect_written_row(int row, size_t length, uint8_t attr) {
    // ASSERT stops at the first wrong cell of the row; with length 0 the whole row must match the
    // image in both character and attribute.
    for (int column = 1; column <= 80; column++) {
        if (static_cast<size_t>(column) <= length) {
            ASSERT_EQ(screen_attr(column, row), attr) << column << "," << row;
        } else {
            ASSERT_EQ(screen_attr(column, row), image_cell(column, row)[1]) << column << "," << row;
            ASSERT_EQ(screen_text(row, column, column)[0],
                      static_cast<char>(image_cell(column, row)[0]));
        }
    }
}

// screen_text(row) gives all 80 columns, so expected text is padded with blanks to compare whole
// rows.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

TEST(ClosingScreen, TextUnderTheLogo) {
    run_closing(false);
    const std::pair<int, std::string> fixed_rows[] = {
        {7, "   l   u   c   i   d   a   w   n   e - m a g            v o l . 1    n o.  1"},
        {9, "    thank you for checking out lucidawn.  maybe didn't mean that much, but   "},
        {10, "    it meant everything to us."},
        {16, "    written by various authors from all over the place, and ansis were given  "},
        {17, "    unto the magazine by even more various artists from even more places...   "},
        {19, "    watch for lucidawn #2, coming in a few months to a board near you.  please"},
        {20, "    check it out.  thank you."},
    };
    for (const auto& [row, text] : fixed_rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen_text(row), padded(text));
        // Text rows are written in attribute 8 for exactly their own length; the image shows
        // through past the last character.
        expect_written_row(row, text.size(), 8);
    }
    // The credits: four lines of the stated lengths, each after four blanks.
    const std::pair<int, size_t> credit_rows[] = {{12, 78}, {13, 78}, {14, 79}, {15, 78}};
    // The credit lines' wording is not compared, only their four leading blanks, that they are not
    // all blank, and the span written in attribute 8.
    for (const auto& [row, length] : credit_rows) {
        SCOPED_TRACE(row);
        std::string text = screen_text(row);
        EXPECT_EQ(text.substr(0, 4), "    ");
        EXPECT_NE(text.find_first_not_of(' '), std::string::npos);
        expect_written_row(row, length, 8);
    }
    // Rows left empty, and the rows below the text, are the image's.
    for (int row : {8, 11, 18, 22, 23, 24, 25})
        expect_written_row(row, 0, 0);
    for (int row = 1; row <= 6; row++)
        expect_written_row(row, 0, 0);
}

// Row 21 is written in attribute 0, so its text is present in the cells but not visible; its last
// non-blank character is at index 55, column 56.
TEST(ClosingScreen, LastLineIsInvisible) {
    run_closing(false);
    std::string text = screen_text(21);
    EXPECT_EQ(text.substr(0, 4), "    ");
    EXPECT_EQ(text.find_last_not_of(' '), 55u) << text;
    expect_written_row(21, 56, 0);
}

TEST(ClosingScreen, LeavesCursorVisibleBelowTheText) {
    for (bool no_effects : {false, true}) {
        SCOPED_TRACE(no_effects);
        run_closing(no_effects);
        // Row 22 is the first row below the text, which ends on row 21; both with and without VGA
        // effects the cursor is shown again, the colour is back to 7 and the DAC again holds the
        // captured palette.
        EXPECT_EQ(pc.cursor_column, 1);
        EXPECT_EQ(pc.cursor_row, 22);
        EXPECT_EQ(pc.cursor_start & CURSOR_OFF_BIT, 0);
        EXPECT_EQ(console.text_attr, 7);
        EXPECT_EQ(std::memcmp(pc.dac, fader.captured_palette, DAC_BYTES), 0);
    }
}

TEST(ClosingScreen, PausesAfterTheFadeUnlessEffectsAreOff) {
    std::vector<std::string> delays = run_closing(false);
    // Guards pop_back below against an empty trace.
    ASSERT_FALSE(delays.empty());
    EXPECT_EQ(delays.back(), "1000");
    // Everything before it is a fade step of 20 ms: out, then in.
    delays.pop_back();
    // Comparing the count of "20" with the size proves that every remaining delay is a 20 ms fade
    // step.
    EXPECT_EQ(std::count(delays.begin(), delays.end(), "20"), static_cast<long>(delays.size()));

    // With effects off there are no delays at all, and the headless clock never advances from 0.
    EXPECT_TRUE(run_closing(true).empty());
    EXPECT_EQ(headless.now_ms, 0u);
}

} // namespace
