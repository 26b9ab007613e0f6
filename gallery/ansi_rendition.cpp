// Command m: colours and brightness through the console's colour operations.
#include "gallery/ansi_canvas.h"
#include "screen/console.h"

namespace {

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white)
// as console colours, whose bits are blue 1, green 2, red 4.
constexpr int ANSI_TO_CONSOLE_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t LIGHT_GREY_ON_BLACK = 7;

} // namespace

void select_graphic_rendition() {
    AnsiInterpreter& in = interpreter;
    // The codes run up to the first empty parameter: "ESC [ ; 1 m" does nothing.
    int count = 0;
    while (count < PARAM_COUNT && in.param_text[count + 1].length > 0)
        count++;
    for (int j = 1; j <= count; j++) {
        int16_t v = number_of(in.param_text[j]);
        in.param_value[j] = v;
        if (v == 0) {
            in.bold = false;
            console.text_attr = LIGHT_GREY_ON_BLACK;
        } else if (v == 1) {
            in.bold = true;
        } else if (v >= 30 && v <= 37) {
            set_text_color(ANSI_TO_CONSOLE_COLOUR[v - 30]);
        }
        // Bold brightens after every code, so a colour chosen after 1 stays bright.
        if (in.bold) set_high_intensity();
        if (v >= 40 && v <= 47) set_text_background(ANSI_TO_CONSOLE_COLOUR[v - 40]);
    }
}
