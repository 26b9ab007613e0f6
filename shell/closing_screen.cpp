/*
 * Draws the closing picture and writes the farewell text into a window below its logo, ending with
 * a black-on-black line. The palette is faded to black first, so picture and text are drawn unseen
 * and appear together as fade_in restores the captured palette. It then pauses, stops the music
 * and shows the cursor again.
 */
#include "shell/closing_screen.h"

#include "music/music_menu.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"
#include "screen/palette_fader.h"

#include <string_view>

namespace {

constexpr uint8_t TEXT_ATTR = 8;   // dark grey on black
constexpr uint8_t HIDDEN_ATTR = 0; // black on black: in screen memory, never seen
constexpr uint8_t END_ATTR = 7;
constexpr uint32_t FADE_STEP_MS = 20;
constexpr uint32_t FAREWELL_PAUSE_MS = 1000;

// Below the logo: screen rows 7 to 25, the whole width.
constexpr int TEXT_TOP_ROW = 7;

constexpr std::string_view HEADING =
    "   l   u   c   i   d   a   w   n   e - m a g            v o l . 1    n o.  1";

constexpr std::string_view THANKS[] = {
    "    thank you for checking out lucidawn.  maybe didn't mean that much, but   ",
    "    it meant everything to us.",
};

constexpr std::string_view CREDITS[] = {
    "    thanks to a bottomless jug of cherry cola, to the trusty old editor, the  ",
    "    assembler and the compiler, and to the trackers for the tunes we read by. ",
    "    greets to all on nightfall net, who carried the mag from board to board. :)",
    "    reader code by the tired hands of nullbyte, who still blames the banner.  ",
    "    written by various authors from all over the place, and ansis were given  ",
    "    unto the magazine by even more various artists from even more places...   ",
};

constexpr std::string_view NEXT_ISSUE[] = {
    "    watch for lucidawn #2, coming in a few months to a board near you.  please",
    "    check it out.  thank you.",
};

constexpr std::string_view HIDDEN_LINE = "    psst: if you can read this line, your vga is haunted";

// A line of 80 would wrap and then take a second line feed.
constexpr bool fits_row(std::string_view line) {
    // At 80 characters, the last cell's store wraps the cursor to the next row, and write_line's
    // line feed then leaves a blank row.
    return line.size() < 80;
}
static_assert(HEADING.size() == 76 && HIDDEN_LINE.size() == 56);
// These 78- and 79-character lines end inside the row, so the following carriage return and line
// feed close exactly one row.
static_assert(CREDITS[0].size() == 78 && CREDITS[1].size() == 78 && CREDITS[2].size() == 79 &&
              CREDITS[3].size() == 78);
static_assert(fits_row(THANKS[0]) && fits_row(CREDITS[4]) && fits_row(CREDITS[5]) &&
              fits_row(NEXT_ISSUE[0]));

template <size_t N> void write_lines(const std::string_view (&lines)[N]) {
    for (std::string_view line : lines) {
        write_text(line);
        write_line();
    }
}

} // namespace

void run_closing_screen() {
    fade_out(FADE_STEP_MS);
    show_closing_screen();
    set_window(1, TEXT_TOP_ROW, 80, 25);
    console.text_attr = TEXT_ATTR;
    write_text(HEADING);
    write_line();
    write_line();
    write_lines(THANKS);
    write_line();
    write_lines(CREDITS);
    write_line();
    write_lines(NEXT_ISSUE);
    // Tracing the line feeds, this line lands on window row 15, screen row 21.
    console.text_attr = HIDDEN_ATTR;
    write_text(HIDDEN_LINE);
    write_line();
    // The cursor now stands at column 1 of screen row 22, where the shell's
    // prompt comes back.
    fade_in(FADE_STEP_MS);
    // Applies to whatever is written after this function returns.
    console.text_attr = END_ATTR;
    if (!fader.no_vga_effects) delay_ms(FAREWELL_PAUSE_MS);
    stop_music();
    restore_cursor();
}
