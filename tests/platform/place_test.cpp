// The place notation both ways, and the way's steps from a reported view.
#include "platform/pc_keys.h"
#include "platform/place.h"
#include "platform/place_way.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each text parses to a kind, an entry and a line or row, and place_text writes it back. Line or
// row 1 is what a bare entry parses to, and it is left out when written, so article/5/line/1 comes
// back as article/5.
TEST(Place, ReadsEveryKindAndWritesItBack) {
    struct Case {
        const char* text;
        Place place;
        const char* written;
    };
    const Case cases[] = {
        {"main", {PlaceKind::MAIN, 0, 0}, "main"},
        {"articles", {PlaceKind::ARTICLES, 0, 0}, "articles"},
        {"gallery", {PlaceKind::GALLERY, 0, 0}, "gallery"},
        {"article/5", {PlaceKind::ARTICLE, 5, 1}, "article/5"},
        {"article/5/line/40", {PlaceKind::ARTICLE, 5, 40}, "article/5/line/40"},
        {"article/5/line/1", {PlaceKind::ARTICLE, 5, 1}, "article/5"},
        {"article/19", {PlaceKind::ARTICLE, 19, 1}, "article/19"},
        {"picture/3", {PlaceKind::PICTURE, 3, 1}, "picture/3"},
        {"picture/3/row/77", {PlaceKind::PICTURE, 3, 77}, "picture/3/row/77"},
        {"picture/0", {PlaceKind::PICTURE, 0, 1}, "picture/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Place place;
        ASSERT_TRUE(parse_place(c.text, &place));
        EXPECT_EQ(place, c.place);
        EXPECT_EQ(place_text(place), c.written);
    }
}

TEST(Place, RefusesWhatIsNotInTheNotation) {
    // Refused: wrong case, leading or trailing slashes, missing, non-digit or signed numbers, line
    // on a picture or row on an article, extra parts, an entry of ten digits, a number after
    // gallery, a space, and a leading '#'.
    for (const char* text : {"",
                             "Main",
                             "main/",
                             "main/1",
                             "/main",
                             "article",
                             "article/",
                             "article/x",
                             "article/-1",
                             "article/+1",
                             "article/3/",
                             "article/3/line",
                             "article/3/line/",
                             "article/3/row/4",
                             "picture/3/line/4",
                             "article/3/line/4/",
                             "article/3/line/4/5",
                             "article/1234567890",
                             "picture//row/3",
                             "gallery/2",
                             "article 3",
                             "#article/3"}) {
        SCOPED_TRACE(text);
        Place place;
        EXPECT_FALSE(parse_place(text, &place));
    }
}

// Only exact "1", "2" and "silence" parse. Capitals, a trailing space, 0, 3 and quit are refused.
TEST(Place, TuneChoices) {
    TuneChoice tune = TuneChoice::NONE;
    EXPECT_TRUE(parse_tune_choice("1", &tune));
    EXPECT_EQ(tune, TuneChoice::FIRST);
    EXPECT_TRUE(parse_tune_choice("2", &tune));
    EXPECT_EQ(tune, TuneChoice::SECOND);
    EXPECT_TRUE(parse_tune_choice("silence", &tune));
    EXPECT_EQ(tune, TuneChoice::SILENCE);
    for (const char* text : {"", "0", "3", "Silence", "quit", "1 "})
        EXPECT_FALSE(parse_tune_choice(text, &tune)) << text;
}

// A step as a key script token would name it.
std::string step_name(const WayStep& step) {
    if (step.kind == WayStep::ARRIVED) return "arrived";
    // ARRIVED and READER_CHOOSES carry no key, so they are named before any bytes are read.
    if (step.kind == WayStep::READER_CHOOSES) return "reader";
    // A one-byte step is an ordinary key. Any other step is taken as a two-byte extended key and
    // named by its second byte.
    if (step.byte_count == 1) {
        switch (step.bytes[0]) {
            case KEY_ENTER: return "enter";
            case KEY_ESC: return "esc";
            // Any other single byte is named as the character itself, such as "x".
            default: return std::string(1, static_cast<char>(step.bytes[0]));
        }
    }
    switch (step.bytes[1]) {
        case KEY_UP: return "up";
        case KEY_DOWN: return "down";
        case KEY_PGUP: return "pgup";
        case KEY_PGDN: return "pgdn";
        default: return "?";
    }
}

// Every view has six articles and four pictures, so targets can lie past either count.
PlaceView view_of(PlaceScreen screen, int entry, int position = 0, int last_position = 0) {
    PlaceView view;
    view.screen = screen;
    view.entry = entry;
    view.position = position;
    view.last_position = last_position;
    view.articles = 6;
    view.pictures = 4;
    return view;
}

TEST(PlaceWay, StepsFromWhereTheProgramStands) {
    struct Case {
        const char* target;
        TuneChoice tune;
        PlaceView view;
        const char* step;
    };
    const Case cases[] = {
        {"main", TuneChoice::NONE, view_of(PlaceScreen::TUNE_MENU, 0), "reader"},
        {"main", TuneChoice::SECOND, view_of(PlaceScreen::TUNE_MENU, 1), "down"},
        {"main", TuneChoice::SECOND, view_of(PlaceScreen::TUNE_MENU, 2), "enter"},
        {"main", TuneChoice::SILENCE, view_of(PlaceScreen::TITLE, 0), "enter"},
        {"main", TuneChoice::NONE, view_of(PlaceScreen::MAIN_MENU, 3), "arrived"},
        {"article/1", TuneChoice::NONE, view_of(PlaceScreen::MAIN_MENU, 4), "down"},
        {"article/1", TuneChoice::NONE, view_of(PlaceScreen::MAIN_MENU, 1), "enter"},
        {"article/4", TuneChoice::NONE, view_of(PlaceScreen::MAIN_MENU, 1), "down"},
        {"article/4", TuneChoice::NONE, view_of(PlaceScreen::ARTICLES, 6), "up"},
        {"article/4", TuneChoice::NONE, view_of(PlaceScreen::ARTICLES, 4), "enter"},
        {"article/1", TuneChoice::NONE, view_of(PlaceScreen::ARTICLES, 4), "esc"},
        {"picture/2", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 3, 1, 9), "esc"},
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 1, 90), "pgdn"},
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 37, 90), "down"},
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 52, 90), "pgup"},
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 41, 90), "up"},
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 40, 90),
         "arrived"},
        // Past the end: the last line the viewer reaches.
        {"article/4/line/40", TuneChoice::NONE, view_of(PlaceScreen::ARTICLE, 4, 30, 30),
         "arrived"},
        {"picture/3/row/20", TuneChoice::NONE, view_of(PlaceScreen::PICTURE, 3, 1, 60), "pgdn"},
        {"picture/3/row/20", TuneChoice::NONE, view_of(PlaceScreen::PICTURE, 3, 16, 60), "down"},
        {"picture/9", TuneChoice::NONE, view_of(PlaceScreen::GALLERY, 4), "enter"},
        {"gallery", TuneChoice::NONE, view_of(PlaceScreen::PICTURE, 2, 1, 1), "esc"},
        {"gallery", TuneChoice::NONE, view_of(PlaceScreen::GALLERY, 2), "arrived"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Place target;
        ASSERT_TRUE(parse_place(c.target, &target));
        std::string notice;
        // way_next_step may also rewrite the target and fill the notice, but only the step is
        // compared here.
        EXPECT_EQ(step_name(way_next_step(c.view, &target, c.tune, &notice)), c.step);
    }
}

TEST(PlaceWay, APlaceThatDoesNotExistBecomesTheNearestAndSaysSo) {
    Place target;
    // There is no article 19 among six, so the target becomes the last article, article/6, and the
    // line falls back to 1, which is not written.
    ASSERT_TRUE(parse_place("article/19/line/7", &target));
    std::string notice;
    way_next_step(view_of(PlaceScreen::MAIN_MENU, 1), &target, TuneChoice::NONE, &notice);
    EXPECT_EQ(place_text(target), "article/6");
    EXPECT_EQ(notice, "no article 19 in this issue");

    ASSERT_TRUE(parse_place("picture/2", &target));
    notice.clear();
    // With no pictures at all, any picture target becomes the gallery.
    PlaceView empty_gallery = view_of(PlaceScreen::MAIN_MENU, 1);
    empty_gallery.pictures = 0;
    way_next_step(empty_gallery, &target, TuneChoice::NONE, &notice);
    EXPECT_EQ(place_text(target), "gallery");
    EXPECT_EQ(notice, "no picture 2 in this issue");

    ASSERT_TRUE(parse_place("picture/2/row/500", &target));
    notice.clear();
    // Row 500 lies past the picture's last row, 75, so the target is clamped to row 75.
    way_next_step(view_of(PlaceScreen::PICTURE, 2, 1, 75), &target, TuneChoice::NONE, &notice);
    EXPECT_EQ(place_text(target), "picture/2/row/75");
    EXPECT_EQ(notice, "no row 500 in picture 2 in this issue");
}

} // namespace
