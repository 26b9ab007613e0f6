// render_pictures on a small fixture: one PNG per picture at its full height,
// drawn cell by cell as the VGA shows them, and a contact sheet.
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

int run(const std::string& args) {
    std::string command = std::string(RENDER_PICTURES_EXE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two pictures: "blocks" is three rows (a bright red full block on row 1, a
// blank on blue on row 2, a grey "x" in column 80 of row 3); "tall" runs to
// row 30 and then draws on row 40 after moving the cursor up to row 2.
const char FIXTURE[] = "\x9F"
                       "blocks\r\n\xA0tester\r\n----\r\n"
                       "\x1B[0m\x1B[1;1H\x1B[1;31m\xDB\r\n"
                       "\x1B[0;44m \r\n"
                       "\x1B[0m\x1B[3;80Hx\r\n\xA1\r\n"
                       "\x9F"
                       "tall\r\n\xA0tester\r\n----\r\n"
                       "\x1B[1;1Htop\x1B[30;1Hbottom\x1B[40;1Hbelow\x1B[2;1H\xA1\r\n";

class RenderPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = make_temp_dir("render_pictures");
        write_file(dir + "/PICS.DAT", FIXTURE);
    }
    std::string dir;
};

TEST_F(RenderPictures, DrawsEachPictureAtItsFullHeightWithTheVgaColours) {
    ASSERT_EQ(run("'" + dir + "/PICS.DAT' '" + dir + "/out'"), 0);
    RgbPicture png;
    ASSERT_TRUE(read_png(dir + "/out/01-blocks.png", &png));
    EXPECT_EQ(png.width, 720);
    EXPECT_EQ(png.height, 3 * 16);                // the interpreter ended on row 4
    EXPECT_EQ(png.at(0, 0), (Rgb{255, 85, 85}));  // bright red block
    EXPECT_EQ(png.at(8, 15), (Rgb{255, 85, 85})); // its ninth column too
    EXPECT_EQ(png.at(4, 24), (Rgb{0, 0, 170}));   // blue paper, row 2
    EXPECT_EQ(png.at(100, 24), (Rgb{0, 0, 0}));   // untouched cells are black
    EXPECT_EQ(png.at(719, 40), (Rgb{0, 0, 0}));   // the x's last column is paper
    bool x_lit = false;
    for (int y = 32; y < 48; y++)
        for (int x = 711; x < 719; x++)
            x_lit = x_lit || png.at(x, y) == Rgb{170, 170, 170};
    EXPECT_TRUE(x_lit) << "the grey x in column 80 of row 3";

    // Drawn rows below the picture's end row are rendered too.
    RgbPicture tall;
    ASSERT_TRUE(read_png(dir + "/out/02-tall.png", &tall));
    EXPECT_EQ(tall.height, 40 * 16);

    RgbPicture sheet;
    ASSERT_TRUE(read_png(dir + "/out/contact-sheet.png", &sheet));
    EXPECT_GT(sheet.width, 2 * 240);
    EXPECT_GT(sheet.height, 40 * 16 / 3);
}

TEST_F(RenderPictures, CellsTellTheWrittenFromTheUntouched) {
    CommandRun cells =
        run_command(dir, RENDER_PICTURES_EXE, {"--cells", "--title", "blocks", "PICS.DAT"});
    ASSERT_EQ(cells.exit_code, 0) << cells.stderr_text;
    auto repeat = [](const std::string& cell, int n) {
        std::string out;
        for (int i = 0; i < n; i++)
            out += cell;
        return out;
    };
    const std::string lines[] = {
        "picture 1 4 blocks",
        "1 db0c" + repeat("----", 79), // the red block, and nothing else on row 1
        "2 2017" + repeat("0000", 79), // each line feed blanks the row it enters
        "3 " + repeat("0000", 79) + "7807",
        "4 " + repeat("0000", 80),
    };
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\n";
    EXPECT_EQ(cells.stdout_text, expected);
}

TEST_F(RenderPictures, OneByTitleAndNoneForAnUnknownTitle) {
    ASSERT_EQ(run("--title tall '" + dir + "/PICS.DAT' '" + dir + "/one'"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/one/02-tall.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/one/01-blocks.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/one/contact-sheet.png"));

    EXPECT_EQ(run("--title nothing '" + dir + "/PICS.DAT' '" + dir + "/none'"), 1);
    EXPECT_EQ(run("'" + dir + "/missing.DAT' '" + dir + "/none'"), 66);
}

} // namespace
