// The off-screen canvas of ANSI pictures and the interpreter that draws into it.
//
// The canvas is 400 rows of 80 screen cells (character, attribute), so any 25
// consecutive rows are one 4000-byte block ready for copy_to_screen. The
// interpreter writes characters only into the canvas; its erase commands act
// on the live console, and every cursor move is mirrored on the console.
// gallery/ANSI-SEQUENCES.md lists what is understood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int CANVAS_COLUMNS = 80;
constexpr int CANVAS_ROWS = 400; // rows 0-399; row 0 is never drawn on
constexpr int CANVAS_ROW_BYTES = CANVAS_COLUMNS * 2;
constexpr int CANVAS_BYTES = CANVAS_ROWS * CANVAS_ROW_BYTES; // 64000

// Parameters of one control sequence, numbered 1 to PARAM_COUNT.
constexpr int PARAM_COUNT = 5;
constexpr int PARAM_TEXT_MAX = 255;

constexpr uint8_t ANSI_ESC = 27;

struct AnsiCanvas {
    uint8_t* cells = nullptr; // CANVAS_BYTES from the heap, taken once
};

struct ParamText {
    uint8_t length = 0;
    char bytes[PARAM_TEXT_MAX] = {};
};

struct AnsiInterpreter {
    int16_t column = 0; // 1-80 once the cursor has been placed
    int16_t row = 0;    // 1 or more once placed; may run past the canvas
    int16_t saved_column = 0;
    int16_t saved_row = 0;
    ParamText param_text[PARAM_COUNT + 1]; // slot 0 unused
    int16_t param_value[PARAM_COUNT + 1] = {};
    bool bold = false;
    // The picture being drawn: read_picture_byte's stream, and whether its
    // physical end has been read (a body cut short before its end mark).
    FILE* input = nullptr;
    bool input_ended = false;
};

extern AnsiCanvas canvas;
extern AnsiInterpreter interpreter;

// --- the canvas (ansi_canvas.cpp) --------------------------------------------
// Takes the canvas from the heap (once; a later call only clears it) and
// blanks it; the interpreter starts afresh. No heap: runtime error 203.
void init_gallery();
// The only way the cursor moves: mirrored on the console, then clamped.
void place_cursor(int16_t column, int16_t row);
// One ordinary byte into the canvas, or a line feed or carriage return.
void draw_byte(uint8_t b);
// The canvas cell of column (1-80) and row (0-399).
inline uint8_t* canvas_cell(int column, int row) {
    return canvas.cells + row * CANVAS_ROW_BYTES + (column - 1) * 2;
}

// --- the interpreter (ansi_sequence.cpp, ansi_rendition.cpp, ansi_number.cpp)
// Draws one picture body from picture_file, positioned at the body's first
// byte, up to and including its end mark; stops at the physical end of the
// file when the mark is missing.
void draw_body(FILE* picture_file);
// The same for a body held in memory (tests, fuzzing, benchmarks).
void draw_body_from_memory(const uint8_t* bytes, size_t length);
// The next byte of the picture, exactly as stored; 0x1A once the file has
// ended, with input_ended set.
uint8_t read_picture_byte();
// After ESC '[': reads the rest of the sequence and performs it.
void run_control_sequence();
// A parameter text as a number; anything that is not one gives 0.
int16_t number_of(const ParamText& text);
// Command m on the parameters collected.
void select_graphic_rendition();
