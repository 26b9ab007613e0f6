#include "platform/terminal/terminal_sequences.h"

namespace {

size_t number_length(int n) {
    size_t length = 1;
    for (; n >= 10; n /= 10)
        length++;
    return length;
}

} // namespace

void append_number(std::string& out, int n) {
    char digits[12];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0)
        out += digits[--len];
}

void append_color_parameters(std::string& out, bool truecolor, int32_t color, bool foreground) {
    out += foreground ? "38;" : "48;";
    // Never an index in 24-bit mode, even where the RGB is one of the 256
    // colours: terminals differ on them (libvterm's grey ramp is not xterm's).
    if (!truecolor) {
        out += "5;";
        append_number(out, color);
        return;
    }
    out += "2;";
    append_number(out, (color >> 16) & 255);
    out += ';';
    append_number(out, (color >> 8) & 255);
    out += ';';
    append_number(out, color & 255);
}

void append_palette_color_parameter(std::string& out, int entry, bool foreground) {
    int base = entry < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100) - 8;
    append_number(out, base + entry);
}

size_t csi_count_length(int n) {
    return 3 + (n == 1 ? 0 : number_length(n));
}

void append_csi_count(std::string& out, int n, char final_byte) {
    out += "\x1b[";
    if (n != 1) append_number(out, n);
    out += final_byte;
}

namespace {

enum class Move : uint8_t { NONE, CARRIAGE_RETURN, NEXT_LINE, FORWARD, BACK, UP, DOWN, ABSOLUTE };

size_t absolute_length(int row, int column) {
    if (column == 1) return row == 1 ? 3 : 3 + number_length(row);
    return 4 + number_length(row) + number_length(column);
}

// The shortest way and its length. A known place is never one past the last
// column (the frontend forgets the cursor after writing there), so relative
// forms count from a real cell.
Move shortest_move(int from_row, int from_column, int row, int column, size_t* length) {
    Move best = Move::ABSOLUTE;
    *length = absolute_length(row, column);
    auto consider = [&](Move m, size_t l) {
        if (l < *length) {
            best = m;
            *length = l;
        }
    };
    if (from_row == 0) return best;
    if (from_row == row && from_column == column) {
        *length = 0;
        return Move::NONE;
    }
    if (column == 1 && row == from_row) consider(Move::CARRIAGE_RETURN, 1);
    if (column == 1 && row == from_row + 1) consider(Move::NEXT_LINE, 2);
    if (row == from_row && column > from_column)
        consider(Move::FORWARD, csi_count_length(column - from_column));
    if (row == from_row && column < from_column)
        consider(Move::BACK, csi_count_length(from_column - column));
    if (column == from_column && row < from_row)
        consider(Move::UP, csi_count_length(from_row - row));
    if (column == from_column && row > from_row)
        consider(Move::DOWN, csi_count_length(row - from_row));
    return best;
}

} // namespace

size_t move_length(int from_row, int from_column, int row, int column) {
    size_t length = 0;
    shortest_move(from_row, from_column, row, column, &length);
    return length;
}

void append_move(std::string& out, int from_row, int from_column, int row, int column) {
    size_t length = 0;
    switch (shortest_move(from_row, from_column, row, column, &length)) {
        case Move::NONE: break;
        case Move::CARRIAGE_RETURN: out += '\r'; break;
        // The program's rows never reach past the terminal's last, so a line
        // feed between two of them never scrolls.
        case Move::NEXT_LINE: out += "\r\n"; break;
        case Move::FORWARD: append_csi_count(out, column - from_column, 'C'); break;
        case Move::BACK: append_csi_count(out, from_column - column, 'D'); break;
        case Move::UP: append_csi_count(out, from_row - row, 'A'); break;
        case Move::DOWN: append_csi_count(out, row - from_row, 'B'); break;
        case Move::ABSOLUTE:
            out += "\x1b[";
            if (row != 1 || column != 1) append_number(out, row);
            if (column != 1) {
                out += ';';
                append_number(out, column);
            }
            out += 'H';
            break;
    }
}
