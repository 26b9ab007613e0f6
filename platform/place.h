// Places in the magazine, one notation for every edition: "main",
// "articles", "article/N" with an optional "/line/L", "gallery", "picture/N"
// with an optional "/row/R". N is the entry's number in its index (article 1
// is the introduction), L the line on the viewer's first row as its position
// indicator counts it, R the picture's row on the screen's first line.
#pragma once

#include <string>
#include <string_view>

enum class PlaceKind { NONE, MAIN, ARTICLES, ARTICLE, GALLERY, PICTURE };

struct Place {
    PlaceKind kind = PlaceKind::NONE;
    int entry = 0;    // ARTICLE, PICTURE: the index entry, from 1
    int position = 0; // ARTICLE: line, PICTURE: row, from 1 (1 when not given)
};

// The tune menu's choices as --tune names them: NONE leaves the menu to the reader.
enum class TuneChoice { NONE = 0, FIRST = 1, SECOND = 2, SILENCE = 3 };

// False when text is not a place in the notation (numbers are up to 9 digits;
// their range is checked against the issue only on the way there).
bool parse_place(std::string_view text, Place* place);
std::string place_text(const Place& place);
// "1", "2" or "silence".
bool parse_tune_choice(std::string_view text, TuneChoice* tune);

// Where the program stands, as the program reports it (lucidawn_place_view in
// platform/frontend.h): the screen, the entry selected or open, and the
// measures of the issue the way to a place needs.
// In the order the program first reaches them: from MAIN_MENU on, both title
// indexes are loaded.
enum class PlaceScreen {
    STARTING, // the banner: no key is read there
    TUNE_MENU,
    TITLE,
    MAIN_MENU,
    ARTICLES, // the article list
    GALLERY,  // the gallery list
    ARTICLE,
    PICTURE,
    CLOSING,
};

struct PlaceView {
    PlaceScreen screen = PlaceScreen::STARTING;
    int entry = 0;         // menus and lists: the selected item; viewers: the entry open
    int position = 0;      // ARTICLE: the line on the first row; PICTURE: the top row
    int last_position = 0; // the highest position the viewer's keys reach
    int articles = 0;      // entries in the article index (0 before it is loaded)
    int pictures = 0;
};

// The place the view stands at; kind NONE before the main menu and at the end.
Place place_of_view(const PlaceView& view);

inline bool operator==(const Place& a, const Place& b) {
    return a.kind == b.kind && a.entry == b.entry && a.position == b.position;
}
