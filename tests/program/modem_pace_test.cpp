// Pictures arriving at a modem's pace (--baud), on the headless virtual clock.
#include "tests/program/magazine_run.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string TO_PICTURE = SILENCE_KEYS + "x down down enter enter ";
constexpr int ROWS = 60;

// The cursor placed, "row 01" to "row 60" one a line (8 bytes each), and
// the end mark.
std::string numbered_body() {
    std::string body = "\x1B[H";
    for (int row = 1; row <= ROWS; row++) {
        char line[16];
        std::snprintf(line, sizeof line, "row %02d\r\n", row);
        body += line;
    }
    return body + "\xA1";
}

const size_t BODY_BYTES = 3 + ROWS * 8 + 1;

std::string paced_dir() {
    std::string dir = make_magazine_dir("pace", false);
    write_file(dir + "/PICS.DAT",
               "\x9FRows\r\n\xA0the modem kid\r\n-\r\n" + numbered_body() + "\r\n");
    return dir;
}

// The virtual time of the first trace event that begins with event.
long event_ms(const std::string& trace, const std::string& event) {
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        size_t blank = line.find(' ');
        if (line.compare(blank + 1, event.size(), event) == 0) return std::stol(line);
    }
    ADD_FAILURE() << "no " << event << " in the trace";
    return -1;
}

TEST(ModemPace, APictureTakesItsBytesTimesTenBitsOverTheRate) {
    for (int baud : {300, 2400, 14400, 115200}) {
        SCOPED_TRACE(std::to_string(baud) + " baud");
        HeadlessRun run =
            run_headless(paced_dir(), TO_PICTURE, {"-v", "--baud", std::to_string(baud)});
        EXPECT_EQ(run.field("end"), "waiting for key");
        long took =
            event_ms(run.trace, "picture arrived") - event_ms(run.trace, "picture arriving");
        // Whole milliseconds on a millisecond clock: within one tick.
        long expected = static_cast<long>(BODY_BYTES * 10 * 1000 / static_cast<size_t>(baud));
        EXPECT_NEAR(took, expected, 1);
        EXPECT_NE(run.trace.find("picture arrived: " + std::to_string(BODY_BYTES) + " bytes"),
                  std::string::npos);
        EXPECT_EQ(run.rows[0].substr(0, 6), "row 01") << "the viewer opens on the top";
    }
}

TEST(ModemPace, HalfwayTheScreenShowsTheRowsArrivedSoFar) {
    std::string dir = paced_dir();
    HeadlessRun whole = run_headless(dir, TO_PICTURE, {"-v", "--baud", "2400"});
    long start = event_ms(whole.trace, "picture arriving");
    long half = start + static_cast<long>(BODY_BYTES * 10 * 1000 / 2400) / 2;
    HeadlessRun run = run_headless(dir, TO_PICTURE, {"-v", "--baud", "2400"}, 0,
                                   {"--stop-at", std::to_string(half)});
    ASSERT_EQ(run.field("end"), "stopped");
    // Half the bytes are 30 rows: the screen has scrolled to keep the row
    // being drawn on its bottom line, and nothing below it has come yet.
    int last = 0;
    for (int line = 0; line < 25; line++) {
        if (run.rows[line].rfind("row ", 0) == 0) last = line;
    }
    int last_row = std::stoi(run.rows[last].substr(4, 2));
    EXPECT_GE(last_row, 29);
    EXPECT_LE(last_row, 31);
    // The bottom line holds the row being drawn: the last whole row, or the
    // beginning of the next one.
    EXPECT_GE(last, 23);
    EXPECT_EQ(std::stoi(run.rows[0].substr(4, 2)), last_row - last);
    if (last == 23) {
        std::string coming = run.rows[24].substr(0, run.rows[24].find_last_not_of(' ') + 1);
        EXPECT_EQ(("row " + std::to_string(last_row + 1)).rfind(coming, 0), 0u) << coming;
    }
}

TEST(ModemPace, AKeyShowsTheRestAndTheViewerIsAsWithoutThePace) {
    std::string dir = paced_dir();
    HeadlessRun whole = run_headless(dir, TO_PICTURE, {"-v", "--baud", "300"});
    long start = event_ms(whole.trace, "picture arriving");
    // A key three seconds into a sixteen-second picture, then the viewer's keys.
    std::string keys = TO_PICTURE + "x@" + std::to_string(start + 3000) + " down down pgdn";
    HeadlessRun hurried = run_headless(dir, keys, {"-v", "--baud", "300"});
    EXPECT_LT(event_ms(hurried.trace, "picture arrived"), start + 3100);
    EXPECT_NE(hurried.trace.find("picture hurried"), std::string::npos);
    HeadlessRun plain = run_headless(dir, TO_PICTURE + "down down pgdn", {"-v"});
    EXPECT_EQ(hurried.rows, plain.rows);
    EXPECT_EQ(hurried.attr_rows, plain.attr_rows);
    EXPECT_EQ(hurried.field("end"), plain.field("end"));
    EXPECT_EQ(hurried.rows[0].substr(0, 6), "row 18"); // two rows down, then a page
}

TEST(ModemPace, BadRatesAreRefusedWithExitCode64) {
    const char* bad[] = {"299", "115201", "0", "-2400", "2400x", "", "fast"};
    for (const char* rate : bad) {
        SCOPED_TRACE(rate);
        CommandRun run = run_command(paced_dir(), LUCIDAWN_HEADLESS_EXE, {"--", "--baud", rate});
        EXPECT_EQ(run.exit_code, 64);
        EXPECT_NE(run.stderr_text.find("--baud takes a line rate from 300 to 115200"),
                  std::string::npos);
    }
    CommandRun terminal = run_command(paced_dir(), LUCIDAWN_TERMINAL_EXE, {"--baud=99"});
    EXPECT_EQ(terminal.exit_code, 64);
    EXPECT_NE(terminal.stderr_text.find("--baud takes"), std::string::npos);
    CommandRun missing = run_command(paced_dir(), LUCIDAWN_TERMINAL_EXE, {"--baud"});
    EXPECT_EQ(missing.exit_code, 64);
}

} // namespace
