// Real-world and random pictures: drawing always ends, and nothing is written
// outside the canvas.
#include "articles/title_index.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/headless/headless.h"
#include "tests/gallery/gallery_harness.h"
#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int GUARD_BYTES = 4096;
constexpr uint8_t GUARD_PATTERN = 0xE5;

// The canvas moved into a larger block whose margins must stay untouched.
struct GuardedCanvas {
    std::vector<uint8_t> block =
        std::vector<uint8_t>(GUARD_BYTES + CANVAS_BYTES + GUARD_BYTES, GUARD_PATTERN);
    uint8_t* own_cells = canvas.cells;
    GuardedCanvas() {
        canvas.cells = block.data() + GUARD_BYTES;
        std::fill_n(canvas.cells, CANVAS_BYTES, 0);
    }
    ~GuardedCanvas() { canvas.cells = own_cells; }
    bool margins_intact() const {
        for (int i = 0; i < GUARD_BYTES; i++) {
            if (block[i] != GUARD_PATTERN) return false;
            if (block[GUARD_BYTES + CANVAS_BYTES + i] != GUARD_PATTERN) return false;
        }
        return true;
    }
};

void expect_sound_state() {
    // Row 0 is never drawn on.
    for (int column = 1; column <= CANVAS_COLUMNS; column++)
        EXPECT_EQ(canvas_char(column, 0), 0);
    EXPECT_GE(interpreter.column, 1);
    EXPECT_LE(interpreter.column, CANVAS_COLUMNS);
    EXPECT_GE(interpreter.row, 1);
    for (int k = 1; k <= PARAM_COUNT; k++)
        EXPECT_EQ(interpreter.param_text[k].length, 0);
}

TEST(GalleryRobustness, EveryCorpusPictureDrawsInsideTheCanvas) {
    std::string dir = corpus_dir("ans");
    if (dir.empty()) GTEST_SKIP() << "no corpus of ANSI pictures";
    int drawn = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = read_file(entry.path().string());
        reset_gallery();
        GuardedCanvas guarded;
        // As stored (drawing stops at the first 0xA1), and with every 0xA1
        // taken out so that the whole file is drawn, twice over.
        draw(bytes);
        std::string whole = bytes;
        std::erase(whole, '\xA1');
        draw(whole);
        draw(whole);
        EXPECT_TRUE(guarded.margins_intact());
        expect_sound_state();
        drawn++;
    }
    EXPECT_GT(drawn, 0);
}

// Bytes weighted towards what the interpreter reacts to.
std::string random_body(std::mt19937& random, size_t length) {
    static const char INTERESTING[] = "\x1B[;0123456789ABCDHJKfhmsu\r\n-+$? \x1A";
    std::string body;
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::uniform_int_distribution<int> interesting(0, sizeof INTERESTING - 2);
    for (size_t i = 0; i < length; i++) {
        int b = pick(random) == 0 ? any_byte(random) : INTERESTING[interesting(random)];
        body += static_cast<char>(b == 0xA1 ? ' ' : b);
    }
    return body;
}

TEST(GalleryRobustness, RandomBodiesDrawInsideTheCanvas) {
    std::mt19937 random(20240601);
    reset_gallery();
    GuardedCanvas guarded;
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        draw(random_body(random, 16 * 1024) + "\xA1");
        ASSERT_TRUE(guarded.margins_intact());
        expect_sound_state();
    }
    // Long runs of line feeds walk the cursor far past the canvas.
    draw(std::string(70000, '\n') + "x\xA1");
    EXPECT_TRUE(guarded.margins_intact());
    expect_sound_state();
}

// Every picture of the bundled issue (or of LUCIDAWN_PICS_DAT), opened through
// the viewer and scrolled to its end and back.
TEST(GalleryRobustness, EveryPictureOfTheIssueOpensAndScrolls) {
    const char* override_path = std::getenv("LUCIDAWN_PICS_DAT");
    fs::path pics = override_path != nullptr ? fs::path(override_path)
                                             : fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / "PICS.DAT";
    if (!fs::exists(pics)) GTEST_SKIP() << "no issue/PICS.DAT";
    std::string dir = make_temp_dir("issue");
    fs::copy_file(pics, fs::path(dir) / "PICS.DAT");
    ScopedDirectory in_dir(dir);
    reset_gallery();
    load_picture_index("PICS.DAT");
    int count = count_titles(picture_index);
    ASSERT_GT(count, 0);
    std::string keys;
    for (int e = 1; e <= count; e++)
        keys += "end pgup pgdn home down esc ";
    reset_gallery(keys);
    GuardedCanvas guarded;
    for (int e = 1; e <= count; e++) {
        SCOPED_TRACE(picture_index.slots[e].title);
        show_picture(picture_index.slots[e].title);
        EXPECT_GE(picture_viewer.picture_height, 1);
        EXPECT_GE(picture_viewer.top_row, 1);
        EXPECT_LE(picture_viewer.top_row, last_top_row());
    }
    EXPECT_EQ(headless.next_key, headless.keys.size()); // every picture was found
    EXPECT_TRUE(guarded.margins_intact());
    expect_sound_state();
}

} // namespace
