/*
 * Joins the terminal edition's own usage lines with START_OPTIONS_HELP and READER_OPTIONS_HELP,
 * then adds the keys and environment lines, into one text.
 */
#include "platform/reader_help.h"

#include "platform/reader_options.h"
#include "platform/start_options.h"

std::string reader_help_text() {
    // Making the first piece a std::string turns each following + into an append, since two plain
    // character pointers cannot be added.
    return std::string("usage: lucidawn [-v] [--issue DIR] [--goto PLACE] [--tune TUNE]\n"
                       "                [--window [--aspect]]\n"
                       "Reads an issue of the magazine in this terminal: the one in DIR, else the\n"
                       "one in the current directory, else the one installed with lucidawn.\n"
                       "\n"
                       "  -v            no palette fades (as the first of the other arguments)\n"
                       "  --window      read in a desktop window instead (lucidawn-window)\n"
                       "  --aspect      in the window, the 4:3 shape of a CRT\n") +
           START_OPTIONS_HELP + READER_OPTIONS_HELP +
           "\n"
           "Keys: arrows, PgUp/PgDn, Home/End to move, Enter to open, Esc to go back,\n"
           "F1 for help in an article, Ctrl-C to quit at once.\n"
           "Environment: MIDAS (sound options), LUCIDAWN_COLOR (truecolor or 256),\n"
           "SDL_AUDIODRIVER. See lucidawn(1).\n";
}
