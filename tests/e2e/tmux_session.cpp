/*
 * Drives one private tmux server per session by running tmux command lines through the shell.
 * start names a socket and creates a detached pane; every later call addresses that socket, so
 * start must come first. capture reads the pane as text, and cells replays an escape-bearing
 * capture through libvterm to recover each cell's glyph, colours and attributes. close, also run
 * by the destructor, kills the server and clears the socket.
 */
#include "tests/e2e/tmux_session.h"

#include "tests/support/test_support.h"
#include "tests/support/vterm_feed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vterm.h>

namespace {

// Collects the command's whole standard output; stderr is not captured, and a failed popen or a
// failing command both just yield whatever output there was, possibly empty.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace

bool tmux_available() {
    // `command -v` exits 0 only when tmux is found on PATH.
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

namespace {

// Whether reads from the terminal block again, as the shell expects.
constexpr const char* INPUT_BLOCKING =
    "python3 -c 'import fcntl, os; "
    "print(\"nonblocking\" if fcntl.fcntl(0, fcntl.F_GETFL) & os.O_NONBLOCK else \"blocking\")'";

} // namespace

// The trap runs a no-op command rather than ignoring INT, so the program still gets the default
// Ctrl-C behaviour; code=$? is taken right away, before stty resets $?.
std::string wrapped_command(const std::string& command) {
    // The status line comes last, so that a test that has seen it finds
    // both snapshots written.
    return "trap : INT; stty -g > modes.before; echo '$ lucidawn'; " + command +
           "; code=$?; stty -g > modes.after; " + INPUT_BLOCKING +
           " > input.after; echo EXIT=$code";
}

bool TmuxSession::start(const std::string& command, const std::string& working_dir,
                        const std::string& colorterm) {
    // The process id plus a per-process counter keeps sockets distinct across sessions and test
    // processes, e.g. pid 4242's third session uses "lucidawn-e2e-4242-2".
    static int counter = 0;
    socket = "lucidawn-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    dir = working_dir;
    // The trailing sleep keeps the pane open after the command ends so its last screen can still
    // be captured.
    std::string shell = "cd " + shell_quote(dir) + " && " + command + "; exec sleep 600";
    // The shell line is quoted once for sh -c and again as tmux's single command argument; -f
    // /dev/null keeps any user tmux configuration out.
    std::string cmd = "tmux -L " + socket + " -f /dev/null new-session -d -x " +
                      std::to_string(columns) + " -y " + std::to_string(rows) +
                      " -e TERM=xterm-256color -e LC_ALL=C.UTF-8 -e COLORTERM=" + colorterm + " " +
                      shell_quote("sh -c " + shell_quote(shell));
    // Success only means tmux created the session, not that the command inside it worked.
    return std::system(cmd.c_str()) == 0;
}

TmuxSession::~TmuxSession() {
    close();
}

void TmuxSession::close() {
    // Clearing the socket makes a second close, or the destructor after close, do nothing.
    if (!socket.empty()) run("tmux -L " + socket + " kill-server 2>/dev/null");
    socket.clear();
}

std::string TmuxSession::capture(bool with_escapes, bool keep_blanks) const {
    return run("tmux -L " + socket + " capture-pane -p" + (with_escapes ? " -e" : "") +
               (keep_blanks ? " -N" : ""));
}

std::vector<PaneCell> TmuxSession::cells(const std::string& captured) const {
    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    // The capture's colours run on from line to line, as tmux prints them only
    // when they change; each line goes to its row.
    std::string held;
    size_t start = 0;
    // Each line is placed on its row with a cursor-position sequence (1-based) instead of feeding
    // newlines; lines past the last row are dropped.
    for (int row = 1; row <= rows && start < captured.size(); row++) {
        // For a last line without a newline, find gives npos and min turns it into the string's
        // end.
        size_t end = std::min(captured.find('\n', start), captured.size());
        vterm_feed(vt, held, "\x1b[" + std::to_string(row) + ";1H");
        vterm_feed(vt, held, std::string_view(captured).substr(start, end - start));
        start = end + 1;
    }
    auto rgb = [screen](VTermColor color) {
        vterm_screen_convert_color_to_rgb(screen, &color);
        // Packs the colour as 0xRRGGBB, e.g. red 255, green 128, blue 0 gives 0xFF8000.
        return static_cast<int32_t>(color.rgb.red << 16 | color.rgb.green << 8 | color.rgb.blue);
    };
    std::vector<PaneCell> shown;
    for (int row = 0; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            VTermScreenCell c{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &c);
            PaneCell cell;
            // Only the first code point of a cell is kept; an empty cell reads as a space. Cells
            // are pushed row by row, so a cell is at row * columns + column.
            cell.glyph = c.chars[0] == 0 ? ' ' : c.chars[0];
            cell.fg = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) ? -1 : rgb(c.fg);
            cell.bg = VTERM_COLOR_IS_DEFAULT_BG(&c.bg) ? -1 : rgb(c.bg);
            cell.plain = !c.attrs.bold && !c.attrs.underline && !c.attrs.italic && !c.attrs.blink &&
                         !c.attrs.reverse && !c.attrs.strike && c.attrs.font == 0;
            shown.push_back(cell);
        }
    }
    vterm_free(vt);
    return shown;
}

bool TmuxSession::wait_for(const std::string& text, int timeout_ms) const {
    // Polls every 50 ms, so the default 15000 ms allows up to 300 captures; each capture's own run
    // time adds to the wait.
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (capture().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void TmuxSession::send_keys(const std::string& keys) const {
    // keys are left unquoted, so the shell splits them and "Down Enter" sends two keys.
    run("tmux -L " + socket + " send-keys " + keys);
}

void TmuxSession::paste(const std::string& bytes) const {
    std::string file = dir + "/paste.bin";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    // On the shell line, \; becomes tmux's command separator, and -d deletes the buffer once
    // pasted.
    run("tmux -L " + socket + " load-buffer " + shell_quote(file) + " \\; paste-buffer -d");
}

std::string TmuxSession::cursor() const {
    std::string out =
        run("tmux -L " + socket + " display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'");
    // Trailing newlines are stripped so back() yields the cursor flag.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

int TmuxSession::program_pid() const {
    std::string shell_pid = run("tmux -L " + socket + " display-message -p '#{pane_pid}'");
    // pgrep lists the pane shell's children; atoi reads the first pid and stops at its newline,
    // giving 0 when there is none.
    return std::atoi(run("pgrep -P " + shell_pid.substr(0, shell_pid.find('\n'))).c_str());
}
