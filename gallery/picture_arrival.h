// A picture arriving at a modem's pace (--baud): the body is drawn as its
// bytes would have come down the line, the screen following the row being
// drawn as a terminal scrolled; any key shows the rest at once.
#pragma once

#include <cstdint>
#include <cstdio>

// Line time waited at a stretch: a new view about 50 times a second.
constexpr uint32_t ARRIVAL_STEP_MS = 20;

struct PictureArrival {
    bool active = false; // the body is being drawn at the line's pace
    int baud = 0;
    uint64_t bytes = 0;     // bytes of the body read so far
    uint64_t waited_ms = 0; // line time waited so far
    int16_t top_row = 0;    // the canvas row on the first screen line
    bool hurried = false;   // a key ended the pace
};

extern PictureArrival picture_arrival;

// Draws the rest of the picture body from picture_file into the canvas at
// baud bits a second, ten bits a byte, showing it as it comes. The canvas,
// the interpreter and the console end as draw_body leaves them; the key that
// hurries it is taken.
void draw_body_arriving(FILE* picture_file, int baud);
// Counts one byte of the body read; waits for the line when it is due.
void picture_byte_arrived();
