#include "platform/screen_text.h"

#include "platform/cp437.h"
#include "platform/pc.h"

std::string screen_plain_text() {
    std::string text;
    size_t end = 0; // after the last row that holds text
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        size_t line_start = text.size();
        size_t kept = line_start; // trailing blanks are left out
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            uint8_t ch = *pc_cell(column, row);
            text += cp437_utf8(ch);
            if (ch != ' ' && ch != 0) kept = text.size();
        }
        text.resize(kept);
        text += '\n';
        if (kept != line_start) end = text.size();
    }
    text.resize(end);
    return text;
}
