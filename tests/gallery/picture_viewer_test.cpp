/*
 * Runs the picture viewer on PICS.DAT files written to a temporary directory, with keys queued in
 * the headless machine. It checks which pages were copied to the screen, the final top row, the
 * screen text and the palette. view resets the gallery with the keys, captures the palette, writes
 * and enters the directory, starts trace capture and calls show_picture; pages_shown then reads
 * the "show_page" trace events back. Cases cover scrolling, short and cut-short pictures, pictures
 * taller than the canvas, repeated and missing titles, and a missing file.
 */
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "tests/gallery/gallery_harness.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The top rows of every page copied to the screen, in order.
std::vector<int> pages_shown() {
    std::vector<int> pages;
    // Each captured event is the text after the "show_page " prefix, parsed as the top row of that
    // page.
    for (const std::string& event : captured_trace("show_page "))
        pages.push_back(std::stoi(event));
    return pages;
}

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    // Inclusive at both ends, counting down when from is above to: range(16, 10) is 16, 15, …, 10.
    for (int t = from; from <= to ? t <= to : t >= to; t += from <= to ? 1 : -1)
        out.push_back(t);
    return out;
}

// Joins expected page lists, so an animated scroll can be written as its first page plus a range.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shows title from a PICS.DAT holding pics, with the keys typed.
void view(const std::string& pics, std::string_view title, std::string_view keys) {
    // The keys are queued before the file exists, so show_picture finds them waiting;
    // ScopedDirectory makes PICS.DAT the file found in the working directory.
    reset_gallery(keys);
    capture_palette();
    std::string dir = make_temp_dir("pics");
    write_file(dir + "/PICS.DAT", pics);
    ScopedDirectory in_dir(dir);
    start_trace_capture();
    show_picture(title);
}

// 99 numbered rows: the drawing ends on row 100, the picture's height.
const std::string TALL = picture_record("tall", "artist", numbered_rows_body(99));

struct BrowseCase {
    const char* name;
    std::string keys;
    std::vector<int> pages;
    int final_top;
};

// The page is 25 rows, so a height of 100 gives a last top row of 100 - 25 = 75. PgDn scrolls one
// row per page shown, from 1 to 16, and stops at 75 when it would pass it. The first page appears
// before any key, and each key ends by showing the page again. The letter case shows that P acts
// as Down, Q as PgDn and H as Up.
TEST(PictureViewer, BrowsingAHundredRowPicture) {
    const BrowseCase cases[] = {
        {"PgDn animates tops 1 to 16 and stays at 16", "pgdn esc",
         std::vector{1} + range(1, 16) + std::vector{16}, 16},
        {"End goes to top row 75", "end enter", {1, 75}, 75},
        {"PgDn from 70 shows 70 to 74, then 75", "end up up up up up pgdn esc",
         std::vector{1, 75, 74, 73, 72, 71, 70} + range(70, 74) + std::vector{75}, 75},
        {"PgUp from 10 shows 10 down to 1 and stays at 1", "pgdn up up up up up up pgup esc",
         std::vector{1} + range(1, 16) + range(16, 10) + range(10, 1) + std::vector{1}, 1},
        {"Up on the first view shows it again", "up esc", {1, 1}, 1},
        {"Down on the last view shows it again", "end down esc", {1, 75, 75}, 75},
        {"Home goes back to the top", "end home esc", {1, 75, 1}, 1},
        {"keys without meaning show the page again", "x f1 esc", {1, 1, 1}, 1},
        {"letters act like the keys with their codes", "P P Q H esc",
         std::vector{1, 2, 3} + range(3, 18) + std::vector{18, 17}, 17},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        view(TALL, " tall", c.keys);
        // The 99 numbered rows end with the cursor on row 100, and that row is the height.
        EXPECT_EQ(picture_viewer.picture_height, 100);
        EXPECT_EQ(pages_shown(), c.pages);
        EXPECT_EQ(picture_viewer.top_row, c.final_top);
        // The screen keeps the last page: its first line is canvas row top.
        EXPECT_EQ(screen_text(1, 1, 7),
                  "row " + std::to_string(c.final_top) +
                      std::string(3 - std::to_string(c.final_top).size(), '\0'));
    }
}

TEST(PictureViewer, TheLastViewShowsTheLastTextRowAtTheBottom) {
    view(TALL, " tall", "end esc");
    EXPECT_EQ(screen_text(1, 1, 6), "row 75");
    EXPECT_EQ(screen_text(25, 1, 6), "row 99");
}

TEST(PictureViewer, APageIsOneCopyOfTwentyFiveCanvasRows) {
    view(TALL, " tall", "esc");
    for (int row = 1; row <= 25; row++) {
        for (int column = 1; column <= 80; column++) {
            // With top row 1, screen row r must hold canvas row r byte for byte, character and
            // attribute.
            ASSERT_EQ(pc_cell(column, row)[0], canvas_char(column, row)) << column << "," << row;
            ASSERT_EQ(pc_cell(column, row)[1], canvas_attr(column, row)) << column << "," << row;
        }
    }
}

TEST(PictureViewer, ShortPicturesDoNotScroll) {
    // Heights 10 and 1 (the cursor moved back up to row 1 before the end mark).
    const std::string cases[] = {numbered_rows_body(9), "\x1B[1;1Habc\r\n\x1B[9Aend\xA1"};
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        view(picture_record("small", "a", body), " small", "pgdn end down esc");
        // Each key shows page 1 again because a picture no taller than the page has no other top
        // row.
        EXPECT_EQ(pages_shown(), (std::vector{1, 1, 1, 1}));
        EXPECT_EQ(picture_viewer.top_row, 1);
    }
}

TEST(PictureViewer, AboveTheDrawingTheCanvasShowsEarlierPictures) {
    const std::string pics = picture_record("tall", "x", numbered_rows_body(99)) + "\r\n" +
                             picture_record("next", "y", "second\r\n\xA1");
    std::string dir = make_temp_dir("pics");
    write_file(dir + "/PICS.DAT", pics);
    ScopedDirectory in_dir(dir);
    reset_gallery("esc esc");
    show_picture(" tall");
    // The second picture is drawn from row 100, where the first ended, so after its CR LF the
    // height is 101, while rows above still hold the first picture.
    show_picture(" next");
    // Drawn from where the first picture ended (row 100); the view opens at row 1.
    EXPECT_EQ(picture_viewer.picture_height, 101);
    EXPECT_EQ(canvas_text(100, 6), "second");
    EXPECT_EQ(screen_text(1, 1, 5), "row 1");
}

TEST(PictureViewer, TheFirstOfTwoPicturesWithOneTitleIsShown) {
    const std::string pics = picture_record("same", "x", "\x1B[1;1Hfirst\xA1") + "\r\n" +
                             picture_record("same", "y", "\x1B[1;1Hsecond\xA1");
    view(pics, " same", "esc");
    // The sixth character is 0 because only "first" was written; the second record with the same
    // title is never drawn.
    EXPECT_EQ(screen_text(1, 1, 6), "first\0"s);
}

TEST(PictureViewer, StateAfterAPicture) {
    const std::string pics = picture_record("p", "x", "\x1B[2J\x1B[1;1H\x1B[1;34mblue\xA1");
    view(pics, " p", "esc");
    // 1;34 is blue 1 plus the bright bit 8, and the colour survives after the viewer closes.
    EXPECT_EQ(console.text_attr, 0x09); // the last colour chosen
    EXPECT_EQ(fader.working_palette[7 * 3], 0);
    EXPECT_EQ(pc.dac[7 * 3], 0); // faded out
    EXPECT_EQ(screen_attr(1, 1), 0x09);
}

TEST(PictureViewer, EscDuringTheFadeInEndsAfterTheFirstPage) {
    std::string dir = make_temp_dir("pics");
    write_file(dir + "/PICS.DAT", TALL);
    ScopedDirectory in_dir(dir);
    reset_gallery("esc@0"); // typed at once, while the list fades out
    capture_palette();
    // The palette is already black before the viewer starts, as after the list fades out.
    fade_out(1);
    start_trace_capture();
    show_picture(" tall");
    EXPECT_EQ(pages_shown(), (std::vector{1}));
    // One fade-in step, the full palette at once, one step back to black.
    EXPECT_EQ(captured_trace("dac_write").size(), 3u);
}

TEST(PictureViewer, ATitleNotInTheFileShowsNothing) {
    const std::string long_title(90, 't');
    const std::string pics = picture_record(long_title, "x", "\x1B[1;1Hpicture\xA1");
    // The index keeps 80 bytes of the title line; the line itself is longer.
    view(pics, std::string(" ").append(long_title, 0, 79), "esc");
    EXPECT_EQ(captured_trace("picture not found").size(), 1u);
    EXPECT_TRUE(pages_shown().empty());
    EXPECT_EQ(canvas_char(1, 1), 0);
    // The viewer returns before reading a key, so the queued esc is still unread.
    EXPECT_EQ(headless.next_key, 0u); // no key read
}

TEST(PictureViewer, ABodyCutShortIsShownAsFarAsItGoes) {
    const std::string cases[] = {"\x1B[1;1Hpartial\r\nrow 2", "\x1B[1;1Hpartial\r\nrow 2\x1B[1;3"};
    for (const std::string& body : cases) {
        view(picture_record("cut", "x", body), " cut", "pgdn esc");
        // Whether the body ends mid-text or inside an unfinished ESC sequence, the drawing keeps
        // what came before and the height is the row the cursor reached.
        EXPECT_EQ(picture_viewer.picture_height, 2);
        EXPECT_EQ(screen_text(1, 1, 7), "partial");
        EXPECT_EQ(screen_text(2, 1, 5), "row 2");
    }
}

TEST(PictureViewer, APictureTallerThanTheCanvasScrollsToItsLastRows) {
    view(picture_record("huge", "x", numbered_rows_body(450)), " huge", "end pgdn esc");
    // 450 rows end on row 451, but the canvas stores rows up to 399, so End stops at top 399 - 25
    // + 1 = 375, and PgDn from there shows 375 again.
    EXPECT_EQ(picture_viewer.picture_height, 451);
    EXPECT_EQ(pages_shown(), (std::vector{1, 375, 375}));
    EXPECT_EQ(screen_text(25, 1, 7), "row 399");
}

TEST(PictureViewerDeathTest, AMissingPictureFileIsAFatalError) {
    reset_gallery("esc");
    std::string dir = make_temp_dir("empty");
    ScopedDirectory in_dir(dir);
    // With no PICS.DAT in the working directory, show_picture ends the process with exit code 2.
    EXPECT_EXIT(show_picture(" x"), testing::ExitedWithCode(2), "");
}

} // namespace
