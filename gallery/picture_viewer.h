// The picture viewer of the art gallery.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

// Rows moved by PgUp and PgDn.
constexpr int16_t PICTURE_PAGE_STEP = 15;
// Canvas rows in one view: the whole screen.
constexpr int16_t PICTURE_PAGE_ROWS = 25;

struct PictureViewer {
    int16_t top_row = 0;        // canvas row on the first screen line
    int16_t picture_height = 0; // the interpreter's row when the body ended
};

extern PictureViewer picture_viewer;

// Finds the picture whose index title is title in "PICS.DAT", draws it (at the
// line rate of --baud, when given) and lets the reader scroll it; leaves the
// screen faded out. A title not in the file
// shows nothing and returns at once.
void show_picture(std::string_view title);
// Finds the picture whose index title is title in picture_file, opened afresh,
// and makes ready to draw its body: colours reset, console cleared. False when
// no title line matches.
bool start_picture(FILE* picture_file, std::string_view title);
// Finds the picture whose index title is title in picture_file, opened afresh,
// and draws it into the canvas as the viewer does: colours
// reset, console cleared, picture_height set. False when no title line matches.
bool draw_picture(FILE* picture_file, std::string_view title);
// The key loop: Home, Up, PgUp, End, Down, PgDn; Esc or Enter returns.
void browse_picture();
// Canvas rows t to t + 24 onto the screen, one copy.
void show_page(int16_t t);
void page_down_animated();
void page_up_animated();
// The lowest top row a view can have: never below 1, and never past the
// canvas's last 25 rows.
int16_t last_top_row();
