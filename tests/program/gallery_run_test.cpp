// Whole runs into the art gallery: the list, a picture, and back.
#include "tests/program/magazine_run.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// From the title screen: the art gallery is the third main-menu item.
const std::string TO_GALLERY = "x down down enter ";

TEST(GalleryRun, APictureFillsTheScreen) {
    std::string dir = make_magazine_dir("gallery");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + TO_GALLERY + "down enter");
    EXPECT_EQ(run.field("end"), "waiting for key");
    // Nothing placed the cursor before "MOON": its first letter is not stored.
    EXPECT_EQ(run.rows[0].substr(0, 4), "OON ");
    EXPECT_EQ(run.attr_rows[0].substr(0, 2), "01");
    EXPECT_EQ(run.field("palette"), "captured");
    EXPECT_NE(run.trace.find("show_page 1"), std::string::npos);
}

TEST(GalleryRun, TheListShowsThePictureTitlesAndArtists) {
    std::string dir = make_magazine_dir("gallery");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + TO_GALLERY);
    EXPECT_NE(run.rows[5].find("Ansi Title"), std::string::npos);
    EXPECT_NE(run.rows[6].find("  Sunrise "), std::string::npos);
    EXPECT_NE(run.rows[6].find("artist one"), std::string::npos);
    EXPECT_EQ(run.attr_rows[6].substr(12, 2), "1F"); // the bar on entry 1
    EXPECT_NE(run.rows[7].find("  Night "), std::string::npos);
    EXPECT_EQ(run.attr_rows[7].substr(12, 2), "7F");
}

TEST(GalleryRun, EscFromPictureAndListComesBackToTheMainMenu) {
    std::string dir = make_magazine_dir("gallery");
    HeadlessRun run = run_headless(dir, SILENCE_KEYS + TO_GALLERY + "enter esc esc");
    EXPECT_EQ(run.field("end"), "waiting for key");
    EXPECT_EQ(main_menu_looks(run), "F888"); // the list left entry 1 selected
    EXPECT_EQ(run.field("palette"), "captured");
}

} // namespace
