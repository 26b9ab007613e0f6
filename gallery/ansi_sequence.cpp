// The interpreter: a picture body read byte by byte, ordinary bytes drawn on
// the canvas, and control sequences (ESC '[', parameters separated by ';', one
// final letter) performed.
#include "articles/data_file.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_arrival.h"
#include "platform/dos.h"
#include "screen/console.h"

#include <cassert>
#include <cstdio>

namespace {

// The twelve bytes that end a sequence; every other byte but ';' and ESC is
// collected as a parameter character, letters included.
constexpr bool is_final_letter(uint8_t b) {
    switch (b) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'J':
        case 'K':
        case 'f':
        case 'h':
        case 'm':
        case 's':
        case 'u': return true;
        default: return false;
    }
}

// k past the last slot stands for every parameter beyond the fifth: read, not
// stored.
constexpr int PARAM_BEYOND = PARAM_COUNT + 1;

void append_param(int k, uint8_t b) {
    if (k > PARAM_COUNT) return;
    ParamText& text = interpreter.param_text[k];
    if (text.length < PARAM_TEXT_MAX) text.bytes[text.length++] = static_cast<char>(b);
}

void reset_params() {
    for (int k = 1; k <= PARAM_COUNT; k++) {
        interpreter.param_text[k].length = 0;
        interpreter.param_value[k] = 0;
    }
}

int16_t as_16_bits(int value) {
    return static_cast<int16_t>(value); // the cursor arithmetic is 16-bit and wraps
}

// A, B, C, D: n is the last parameter; 0 (or none) moves one cell.
void move_cursor_by(uint8_t final, int16_t n) {
    const AnsiInterpreter& in = interpreter;
    int step = n == 0 ? 1 : n;
    switch (final) {
        case 'A': place_cursor(in.column, as_16_bits(in.row - step)); break;
        case 'B': place_cursor(in.column, as_16_bits(in.row + step)); break;
        case 'C': place_cursor(as_16_bits(in.column + step), in.row); break;
        case 'D':
            if (n > in.column)
                place_cursor(1, in.row);
            else
                place_cursor(as_16_bits(in.column - step), in.row);
            break;
        default: break;
    }
}

// H, f: the last parameter is the column, the one before it the row.
void position_cursor(int k, int16_t column) {
    int16_t row = 0;
    if (k > 1) {
        row = number_of(interpreter.param_text[k - 1]);
        interpreter.param_value[k - 1] = row;
    }
    place_cursor(column, row);
}

void perform_command(uint8_t final, int k) {
    AnsiInterpreter& in = interpreter;
    if (k > PARAM_COUNT) k = PARAM_COUNT; // the sequence ends with its fifth parameter
    int16_t n = number_of(in.param_text[k]);
    in.param_value[k] = n;
    switch (final) {
        case 'A': // CUU cursor up
        case 'B': // CUD cursor down
        case 'C': // CUF cursor forward
        case 'D': // CUB cursor back
            move_cursor_by(final, n);
            break;
        case 'H': // CUP cursor position
        case 'f': // HVP
            position_cursor(k, n);
            break;
        case 'J': // ED erase display: the console only
            clear_window();
            break;
        case 'K': // EL erase line: the console only
            clear_to_line_end();
            break;
        case 'h': // SM set mode: consumed, nothing done
            break;
        case 'm': // SGR select graphic rendition
            select_graphic_rendition();
            break;
        case 's': // save cursor position
            in.saved_column = in.column;
            in.saved_row = in.row;
            break;
        case 'u': // restore cursor position
            place_cursor(in.saved_column, in.saved_row);
            break;
        default: break;
    }
}

} // namespace

uint8_t read_picture_byte() {
    assert(interpreter.input != nullptr);
    uint8_t b = read_data_byte(interpreter.input);
    // The reader gives 0x1A past the end; a stored 0x1A is an ordinary byte.
    if (b == DATA_END_BYTE && std::feof(interpreter.input)) interpreter.input_ended = true;
    if (picture_arrival.active && !interpreter.input_ended) picture_byte_arrived();
    return b;
}

void run_control_sequence() {
    int k = 1;
    uint8_t b = read_picture_byte();
    for (;;) {
        while (!is_final_letter(b) && b != ';' && b != ANSI_ESC) {
            // A body cut short inside a sequence: the sequence is dropped.
            if (interpreter.input_ended) {
                reset_params();
                return;
            }
            append_param(k, b);
            b = read_picture_byte();
        }
        if (b == ';') {
            if (k < PARAM_BEYOND) k++;
            b = read_picture_byte();
            continue;
        }
        if (b == ANSI_ESC) {
            // An ESC inside a sequence abandons what was collected, but counts
            // as a separator; a final letter right after it ends the sequence.
            if (k < PARAM_BEYOND) k++;
            b = read_picture_byte();
            reset_params();
            if (is_final_letter(b)) return;
            continue;
        }
        perform_command(b, k);
        reset_params();
        return;
    }
}

void draw_body(FILE* picture_file) {
    AnsiInterpreter& in = interpreter;
    in.input = picture_file;
    in.input_ended = false;
    for (;;) {
        uint8_t b = read_picture_byte();
        if (in.input_ended) break;
        if (b == ANSI_ESC) {
            b = read_picture_byte();
            if (in.input_ended || b == END_MARK) break;
            // Any byte but '[' is dropped together with the ESC.
            if (b == '[') run_control_sequence();
            if (in.input_ended) break;
        } else if (b == END_MARK) {
            break;
        } else {
            draw_byte(b);
        }
    }
    in.input = nullptr;
}

void draw_body_from_memory(const uint8_t* bytes, size_t length) {
    if (length == 0) return; // an empty stream ends the body before any byte
    // The read-only stream never writes through the pointer.
    FILE* stream = fmemopen(const_cast<uint8_t*>(bytes), length, "rb");
    if (stream == nullptr) fatal_runtime_error(DOS_HEAP_OVERFLOW);
    draw_body(stream);
    std::fclose(stream);
}
