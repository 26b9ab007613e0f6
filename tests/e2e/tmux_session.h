// A private tmux server with one 80x25 pane: a real terminal for the
// end-to-end tests of lucidawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A cell of the pane as a terminal shows it.
struct PaneCell {
    uint32_t glyph = ' ';
    int32_t fg = -1;   // packed RGB; -1 the terminal's default
    int32_t bg = -1;   // the same
    bool plain = true; // no other rendition (bold, reverse, ...; libvterm keeps no conceal)
};

struct TmuxSession {
    std::string socket;
    std::string dir; // the pane's working directory
    int columns = 80;
    int rows = 25;

    // Starts command through sh in a pane of columns x rows, in a UTF-8
    // locale; the pane stays after it ends.
    bool start(const std::string& command, const std::string& working_dir,
               const std::string& colorterm = "truecolor");
    ~TmuxSession();

    // keep_blanks: blanks at a line's end too (they may have a colour).
    std::string capture(bool with_escapes = false, bool keep_blanks = false) const;
    // The cells of a capture with escapes, read through libvterm, row by row.
    std::vector<PaneCell> cells(const std::string& captured) const;
    // Waits up to timeout_ms for text to appear on the pane.
    bool wait_for(const std::string& text, int timeout_ms = 15000) const;
    void send_keys(const std::string& keys) const; // tmux key names, one call each
    // Pastes bytes into the pane in one go, as a terminal's paste does.
    void paste(const std::string& bytes) const;
    std::string cursor() const; // "x y flag", 0-based
    int program_pid() const;    // the command's process
    void close();               // the terminal goes away
};

bool tmux_available();

// A shell line that runs command between two snapshots of the terminal's modes
// (modes.before and modes.after in the working directory), notes whether reads
// block afterwards (input.after: "blocking" or "nonblocking") and then prints
// "EXIT=" and its status; the shell survives a Ctrl-C meant for the program.
std::string wrapped_command(const std::string& command);
