/*
 * Brings the program up in a fixed order. The subsystems are initialised first. Then the imitation
 * banner runs with its pauses, the command line is checked and the article file is opened. After
 * that come the title sequence and the main loop. The article file stays open in startup for the
 * rest of the run.
 */
#include "shell/startup.h"

#include "articles/data_file.h"
#include "gallery/ansi_canvas.h"
#include "platform/dos.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/main_loop.h"

#include <cstring>

Startup startup;

namespace {

constexpr const char* BANNER_LINES[] = {
    "DOS/4GW Protected Mode Run-time  Version 1.98",
    "Copyright (c) Lucid Systems, Inc. 1990-1995",
    "",
};

} // namespace

void init_subsystems() {
    console_init();
    capture_palette();
    init_gallery();
}

void run_startup_banner(int argc, char** argv) {
    hide_cursor();
    console.text_attr = 7;
    for (const char* line : BANNER_LINES) {
        write_text(line);
        write_line();
    }
    delay_ms(2000);
    write_text("this is a text-mode mag, fool!  who needs protected-mode?!");
    write_line();
    delay_ms(100);
    write_text("sorry about this.  run lucidawn with the \"-v\" switch to disable vga effects.");
    write_line();
    delay_ms(2000);
    // Only the first argument is examined, and only an exact "-v" turns the palette effects off.
    if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
        fader.no_vga_effects = true;
    }
    int error = 0;
    startup.article_file = dos_open_read(ARTICLE_FILE_NAME, &error);
    // A failed open hands the error code reported by dos_open_read to fatal_runtime_error.
    if (startup.article_file == nullptr) {
        fatal_runtime_error(error);
    }
}

// There is no return statement, because run_main_loop is noreturn.
int lucidawn_main(int argc, char** argv) {
    init_subsystems();
    run_startup_banner(argc, argv);
    run_title_sequence();
    run_main_loop();
}
