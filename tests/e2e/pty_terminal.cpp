/*
 * Runs a program on a pseudo-terminal and plays the terminal with libvterm. start builds the 25x80
 * vterm screen and forks the child; it must be called first, because every other method uses vt
 * and master_fd. pump reads in packet mode, and take_output keeps the raw bytes and feeds the
 * screen, whose callbacks count titles, bells, palette sets and unrecognised sequences. Answers go
 * back through reply, which can cut them and hold the rest for a delay to act like a slow link.
 * wait_for, wait_exit and read_until_quiet are loops around pump.
 */
#include "tests/e2e/pty_terminal.h"

#include "tests/support/vterm_feed.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

namespace {

constexpr int ROWS = 25;
constexpr int COLUMNS = 80;

// Encodes one code point in 1 to 4 bytes. For example, U+2588 becomes E2 96 88: 0x2588>>12 = 2,
// (0x2588>>6)&0x3F = 0x16, and 0x2588&0x3F = 0x08.
void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The user pointer is the PtyTerminal that start registered with every callback.
PtyTerminal& self(void* user) {
    return *static_cast<PtyTerminal*>(user);
}

// The alternate screen and mouse flags latch once true, so the tests learn whether the program
// ever turned them on, even after it turns them off. Returning 1 tells libvterm the property was
// handled.
int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    PtyTerminal& t = self(user);
    switch (prop) {
        case VTERM_PROP_TITLE:
        case VTERM_PROP_ICONNAME: t.titles.emplace_back(value->string ? value->string : ""); break;
        case VTERM_PROP_ALTSCREEN:
            if (value->boolean) t.altscreen_set = true;
            break;
        case VTERM_PROP_CURSORVISIBLE: t.cursor_visible = value->boolean != 0; break;
        case VTERM_PROP_MOUSE:
            if (value->number != VTERM_PROP_MOUSE_NONE) t.mouse_set = true;
            break;
        default: break;
    }
    return 1;
}

int on_bell(void* user) {
    self(user).bells++;
    return 1;
}

// Bytes libvterm itself produces as answers are only recorded here; none of them is written back
// to the program.
void on_output(const char* bytes, size_t length, void* user) {
    self(user).replies.emplace_back(bytes, length);
}

int on_unknown_control(unsigned char control, void* user) {
    self(user).unrecognised.push_back("control " + std::to_string(control));
    return 1;
}

// Rebuilds a readable form of the unknown sequence, with a missing argument left empty, e.g. "CSI
// ?1;;5x".
int on_unknown_csi(const char* leader, const long args[], int argcount, const char* intermed,
                   char command, void* user) {
    std::string text = "CSI ";
    if (leader != nullptr) text += leader;
    for (int i = 0; i < argcount; i++) {
        if (i > 0) text += ';';
        if (!CSI_ARG_IS_MISSING(args[i])) text += std::to_string(CSI_ARG(args[i]));
    }
    if (intermed != nullptr) text += intermed;
    text += command;
    self(user).unrecognised.push_back(text);
    return 1;
}

} // namespace

// The 16 colours this terminal reports and checks for, as rgb:RRRR/GGGG/BBBB with four hex digits
// per channel.
const char* const XTERM_PALETTE[16] = {
    "0000/0000/0000", "cdcd/0000/0000", "0000/cdcd/0000", "cdcd/cdcd/0000",
    "0000/0000/eeee", "cdcd/0000/cdcd", "0000/cdcd/cdcd", "e5e5/e5e5/e5e5",
    "7f7f/7f7f/7f7f", "ffff/0000/0000", "0000/ffff/0000", "ffff/ffff/0000",
    "5c5c/5c5c/ffff", "ffff/0000/ffff", "0000/ffff/ffff", "ffff/ffff/ffff",
};

namespace {

// First offers the sequence as a palette set. Failing that, it matches the whole text against a
// query for entries 0–15: "4;12;?" is answered with ESC ]4;12;rgb:5c5c/5c5c/ffff ESC \, but only
// when answers_palette is on. Anything else is kept as unrecognised.
int on_unknown_osc(const char* command, size_t length, void* user) {
    PtyTerminal& t = self(user);
    std::string text(command, length);
    if (vterm_take_palette_sequence(t.vt, text)) {
        t.palette_sets++;
        return 1;
    }
    static const std::regex QUERY("4;(1[0-5]|[0-9]);\\?");
    std::smatch query;
    if (std::regex_match(text, query, QUERY)) {
        t.palette_queries++;
        if (t.answers_palette)
            t.reply("\x1b]4;" + query.str(1) + ";rgb:" + XTERM_PALETTE[std::stoi(query.str(1))] +
                    "\x1b\\");
        return 1;
    }
    t.unrecognised.push_back("OSC " + text);
    return 1;
}

int on_unknown_dcs(const char* command, size_t length, void* user) {
    self(user).unrecognised.push_back("DCS " + std::string(command, length));
    return 1;
}

const VTermScreenCallbacks SCREEN_CALLBACKS = {
    nullptr, nullptr, nullptr, on_settermprop, on_bell, nullptr, nullptr, nullptr,
};

const VTermParserCallbacks FALLBACKS = {
    nullptr, on_unknown_control, nullptr, on_unknown_csi, on_unknown_osc, on_unknown_dcs, nullptr,
};

// A steady clock, so changes to the wall clock never shift deadlines or reply delays.
int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool PtyTerminal::start(const std::string& dir, const std::vector<std::string>& argv,
                        const std::vector<std::string>& env) {
    // The screen is ready before the fork, so the child's first output can be fed to it at once.
    vt = vterm_new(ROWS, COLUMNS);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, on_output, this);
    screen = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_set_callbacks(screen, &SCREEN_CALLBACKS, this);
    vterm_screen_set_unrecognised_fallbacks(screen, &FALLBACKS, this);
    vterm_screen_reset(screen, 1);

    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLUMNS;
    started_ms = now_ms();
    // started_ms is taken before the fork because pump's drain_rate budget counts from this
    // moment.
    pid = forkpty(&master_fd, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        // These run after the defaults, so a caller's variable overrides TERM and the others.
        // putenv keeps the pointer, which stays valid until execv replaces the process.
        for (const std::string& variable : env)
            putenv(const_cast<char*>(variable.c_str()));
        // The exit codes follow shell usage: 126 when the folder cannot be entered, 127 when the
        // program cannot be run.
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // Non-blocking, so a read with nothing waiting returns EAGAIN. Packet mode puts a status byte
    // before each read.
    fcntl(master_fd, F_SETFL, fcntl(master_fd, F_GETFL) | O_NONBLOCK);
    int packet_mode = 1;
    ioctl(master_fd, TIOCPKT, &packet_mode);
    // Programs started later, for another terminal, do not hold this one open.
    fcntl(master_fd, F_SETFD, FD_CLOEXEC);
    return true;
}

PtyTerminal::~PtyTerminal() {
    // Kills and reaps a child that wait_exit has not reaped.
    if (pid > 0 && exit_status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master_fd >= 0) close(master_fd);
    if (vt != nullptr) vterm_free(vt);
}

void PtyTerminal::send(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        // A partial write goes on from where it stopped. Any error other than EINTR, including
        // EAGAIN on a full pty, drops the rest of the bytes.
        ssize_t n = write(master_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void PtyTerminal::reply(std::string bytes) {
    // The byte counts run over the whole reply stream. Bytes before replies_cut_at go now; the
    // rest are held until tail_delay_ms after the first cut. With cut_at 197 and 26-byte replies,
    // replies 0–6 go whole, reply 7 sends 15 bytes and holds 11, and every later reply is queued
    // behind them. Held bytes are released first, so the order never changes.
    if (replies_sent == 0) bytes = reply_prefix + bytes;
    release_due_replies();
    size_t now_part = bytes.size();
    if (tail_delay_ms > 0 && (tail_due_ms == 0 || now_ms() < tail_due_ms)) {
        now_part =
            replies_sent < replies_cut_at ? std::min(now_part, replies_cut_at - replies_sent) : 0;
        if (now_part < bytes.size() && tail_due_ms == 0) tail_due_ms = now_ms() + tail_delay_ms;
    }
    replies_sent += bytes.size();
    send(bytes.substr(0, now_part));
    replies_held += bytes.substr(now_part);
}

void PtyTerminal::release_due_replies() {
    // Nothing is sent before the due time.
    if (replies_held.empty() || now_ms() < tail_due_ms) return;
    send(replies_held);
    replies_held.clear();
}

long PtyTerminal::read_output(char* buffer, size_t size) {
    char packet[4097];
    for (;;) {
        // One extra byte is read for the packet's status byte, so at most 4096 data bytes come
        // back per call.
        ssize_t n = read(master_fd, packet, std::min(size, sizeof packet - 1) + 1);
        if (n <= 0) return n;
        if (packet[0] == TIOCPKT_DATA) {
            std::memcpy(buffer, packet + 1, static_cast<size_t>(n - 1));
            return n - 1;
        }
        // A control packet carries no data; flushes of the program's output are counted, and then
        // the next packet is read.
        if (packet[0] & TIOCPKT_FLUSHWRITE) output_flushes++;
    }
}

int PtyTerminal::unread_bytes() const {
    int count = 0;
    // FIONREAD gives the bytes the program has written that are not yet read, or 0 when the call
    // fails.
    return ioctl(master_fd, FIONREAD, &count) == 0 ? count : 0;
}

bool PtyTerminal::pump(int timeout_ms) {
    if (master_fd < 0) return false;
    release_due_replies();
    // Returns false only when the program's side is closed; a timeout returns true.
    size_t allowed = std::min(read_size, sizeof(char[4096]));
    if (drain_rate > 0) {
        // Sleeps until the link may carry a byte, within timeout_ms.
        double budget = static_cast<double>(now_ms() - started_ms) * drain_rate / 1000 -
                        static_cast<double>(bytes_read);
        if (budget < 1) {
            int wait = static_cast<int>((1 - budget) * 1000 / drain_rate) + 1;
            // poll with no descriptors is only a sleep.
            poll(nullptr, 0, std::min(wait, timeout_ms));
            return true;
        }
        allowed = std::min(allowed, static_cast<size_t>(budget));
    }
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    for (;;) {
        ssize_t n = read_output(buffer, allowed);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        if (n <= 0) return false; // EIO: the program's side is closed
        take_output(buffer, static_cast<size_t>(n));
        // A throttled link reads once per call; otherwise reads go on until EAGAIN.
        if (drain_rate > 0) return true;
    }
}

void PtyTerminal::take_output(const char* bytes, size_t length) {
    raw.append(bytes, length);
    bytes_read += length;
    // held is passed to vterm_feed along with each new chunk.
    vterm_feed(vt, held, std::string_view(bytes, length));
    // The program asks where the cursor stands before it draws; a terminal
    // whose cursor is on its first row answers at once.
    if (!answered_cursor_query && raw.find("\x1b[6n") != std::string::npos) {
        answered_cursor_query = true;
        reply("\x1b[1;1R");
    }
}

bool PtyTerminal::wait_for(const std::string& text, int timeout_ms, bool wait_gone) {
    int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        // Checked before pumping, so text already on screen returns at once. wait_gone instead
        // waits for the text to disappear.
        bool shown = screen_text().find(text) != std::string::npos;
        if (shown != wait_gone) return true;
        if (now_ms() >= deadline) return false;
        if (!pump(50)) {
            // Once the program's side is closed, the screen gets one last look.
            shown = screen_text().find(text) != std::string::npos;
            return shown != wait_gone;
        }
    }
}

int PtyTerminal::wait_exit(int timeout_ms) {
    int64_t deadline = now_ms() + timeout_ms;
    while (now_ms() < deadline) {
        // Pumping keeps the pty drained, so the child is never blocked writing while it exits.
        bool open = pump(50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exit_status = status;
            // What it wrote last is still in the pty's buffer.
            char buffer[4096];
            ssize_t n;
            while ((n = read_output(buffer, sizeof buffer)) > 0)
                take_output(buffer, static_cast<size_t>(n));
            // The raw wait status is kept in exit_status. A child ended by a signal, like a
            // timeout, returns -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // pump returns at once when the side is closed, so this sleep keeps the loop from
        // spinning.
        if (!open) poll(nullptr, 0, 20); // its side closed, not yet reaped
    }
    return -1;
}

void PtyTerminal::read_until_quiet(int quiet_ms, int timeout_ms) {
    size_t seen = raw.size();
    for (int64_t quiet_since = now_ms(), until = now_ms() + timeout_ms; now_ms() < until;) {
        // Returns after quiet_ms with no new bytes, when the program's side closes, or at
        // timeout_ms.
        if (now_ms() - quiet_since >= quiet_ms) return;
        if (!pump(10)) return;
        if (raw.size() != seen) {
            seen = raw.size();
            quiet_since = now_ms();
        }
    }
}

// Rows are 1-based. Only each cell's first code point is kept, and empty cells become spaces, so
// every row has 80 characters.
std::string PtyTerminal::row_text(int row) const {
    std::string out;
    for (int column = 0; column < COLUMNS; column++) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, column}, &cell);
        append_utf8(out, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
    return out;
}

std::string PtyTerminal::screen_text() const {
    std::string out;
    for (int row = 1; row <= ROWS; row++) {
        out += row_text(row);
        out += '\n';
    }
    return out;
}
