// The real lucidawn on a pseudo-terminal that the test owns, its output read
// by libvterm (an independent terminal emulator) that records everything the
// bytes asked the terminal to do besides drawing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct VTerm;

// xterm's 16 colours as it reports them ("rrrr/gggg/bbbb"): what a
// PtyTerminal that answers palette queries answers.
extern const char* const XTERM_PALETTE[16];
struct VTermScreen;

struct PtyTerminal {
    int master_fd = -1;
    int pid = -1;
    int exit_status = -1; // the waitpid status once the program has ended
    std::string raw;      // every byte the program wrote
    bool answered_cursor_query = false;
    // A slow link: at most drain_rate bytes a second are read (0: as fast as
    // they come), in reads of at most read_size bytes.
    double drain_rate = 0;
    size_t read_size = 4096;
    long long started_ms = 0;
    size_t bytes_read = 0;
    std::string held; // an unfinished end of the output, waiting for its rest
    // A terminal that reports its 16 colours when asked (as xterm does, with
    // xterm's colours); libvterm does not.
    bool answers_palette = false;
    int palette_queries = 0;
    int palette_sets = 0; // entries set, which libvterm's palette then shows
    // How the replies reach the program, as over a slow link: reply_prefix
    // (a long reply of another kind) comes first, and with tail_delay_ms set,
    // every reply byte from replies_cut_at on comes that much later.
    std::string reply_prefix;
    size_t replies_cut_at = 0;
    int tail_delay_ms = 0;
    size_t replies_sent = 0;
    std::string replies_held;
    long long tail_due_ms = 0;
    // Times the tty dropped output the program had written and this terminal
    // had not read yet (the pty's packet mode tells of it).
    int output_flushes = 0;

    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    // What the terminal was asked to do besides drawing.
    std::vector<std::string> titles;       // window title and icon name changes
    std::vector<std::string> replies;      // bytes the terminal would send back
    std::vector<std::string> unrecognised; // OSC, DCS, unknown CSI and controls
    bool altscreen_set = false;
    bool mouse_set = false;
    int bells = 0;
    bool cursor_visible = true;

    // Starts program (argv[0] first) in dir on an 80x25 pty with the
    // variables of env ("NAME=value") added.
    bool start(const std::string& dir, const std::vector<std::string>& argv,
               const std::vector<std::string>& env = {});
    ~PtyTerminal();

    void send(const std::string& bytes) const;
    // Sends a reply to a query as the terminal's replies are to come.
    void reply(std::string bytes);
    void release_due_replies();
    // Bytes the program wrote that the test has not read yet.
    int unread_bytes() const;
    // Reads what the program wrote for up to timeout_ms; false once it ended.
    bool pump(int timeout_ms);
    // Waits up to timeout_ms for the screen to show text (UTF-8) anywhere,
    // or (wait_gone) to stop showing it.
    bool wait_for(const std::string& text, int timeout_ms = 20000, bool wait_gone = false);
    // Waits for the program to end; its exit code, or -1.
    int wait_exit(int timeout_ms = 20000);
    // Reads until nothing has come for quiet_ms (a drawing finished), at most
    // timeout_ms in all.
    void read_until_quiet(int quiet_ms, int timeout_ms = 30000);

    void take_output(const char* bytes, size_t length);
    // A read of the program's output without the packet's status byte; a
    // status alone is noted and read past. As read() otherwise.
    long read_output(char* buffer, size_t size);

    std::string row_text(int row) const; // screen row from 1, as UTF-8
    std::string screen_text() const;     // the 25 rows joined by '\n'
};
