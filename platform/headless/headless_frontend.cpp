/*
 * Implements the frontend calls for the headless build: keys come from a script, time is a virtual
 * millisecond counter that only pauses and key waits move forward, and nothing is shown or heard.
 * Scripted keys are used in order through next_key; a timed key is typed once now_ms reaches its
 * moment, and an untimed one only when the program waits for a key. Every end of the run goes
 * through end_run, which writes the final screen as a dump and a PNG, closes the trace and exits
 * with the program's code, or with EXIT_CANT_CREATE if any output failed. The output files must
 * already be open, through open_headless_output, before the run starts.
 */
#include "platform/audio_out.h"
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/pc_keys.h"
#include "platform/printable.h"
#include "platform/screen_text.h"
#include "platform/vga/screen_png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The one record of the headless frontend; frontend_reset closes its files and puts every field
// back to its start value.
Headless headless;

namespace {

// For an ordinary key, byte is the whole key; for an extended key it is the scan code typed after
// a 0 byte.
struct KeyName {
    const char* name;
    uint8_t byte;
    bool extended;
};

// Names are matched exactly, so case matters; f2 to f9 are counted on from KEY_F1, while f10 has
// its own constant.
constexpr KeyName KEY_NAMES[] = {
    {"enter", KEY_ENTER, false},
    {"esc", KEY_ESC, false},
    {"tab", KEY_TAB, false},
    {"space", ' ', false},
    {"backspace", KEY_BACKSPACE, false},
    {"up", KEY_UP, true},
    {"down", KEY_DOWN, true},
    {"left", KEY_LEFT, true},
    {"right", KEY_RIGHT, true},
    {"home", KEY_HOME, true},
    {"end", KEY_END, true},
    {"pgup", KEY_PGUP, true},
    {"pgdn", KEY_PGDN, true},
    {"ins", KEY_INSERT, true},
    {"del", KEY_DELETE, true},
    {"f1", KEY_F1, true},
    {"f2", KEY_F1 + 1, true},
    {"f3", KEY_F1 + 2, true},
    {"f4", KEY_F1 + 3, true},
    {"f5", KEY_F1 + 4, true},
    {"f6", KEY_F1 + 5, true},
    {"f7", KEY_F1 + 6, true},
    {"f8", KEY_F1 + 7, true},
    {"f9", KEY_F1 + 8, true},
    {"f10", KEY_F10, true},
};

// Takes only ASCII digits, at most 12 of them, so v stays below 10^12 and cannot overflow before
// the limit check: "255" with limit 255 gives 255, "300" is refused. An empty string fails, and
// *value is written only on success.
bool parse_decimal(std::string_view digits, int64_t limit, int64_t* value) {
    if (digits.empty() || digits.size() > 12) return false;
    int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > limit) return false;
    *value = v;
    return true;
}

bool parse_key_token(std::string_view token, ScriptedKey* key) {
    // The @ is searched from the right and only in tokens longer than one character, so "@" alone
    // is the @ key and "@@100" types @ at 100 ms; with at == 0, as in "@5", no time is split off
    // and the token then matches nothing.
    size_t at = token.size() > 1 ? token.rfind('@') : std::string_view::npos;
    if (at != std::string_view::npos && at > 0) {
        // The moment is capped at 2^40 ms; "x@" fails because the empty digits are refused.
        if (!parse_decimal(token.substr(at + 1), INT64_C(1) << 40, &key->at_ms)) return false;
        token = token.substr(0, at);
    }
    // Any single character, # and digits included, is typed as its own byte, so "#" types the #
    // key while "#65" types byte 65.
    if (token.size() == 1) {
        key->bytes[0] = static_cast<uint8_t>(token[0]);
        key->byte_count = 1;
        return true;
    }
    // token is never empty here: parse_scripted_keys passes only non-empty tokens, and the @ is
    // split off only when at > 0.
    if (token[0] == '#') {
        int64_t byte = 0;
        if (!parse_decimal(token.substr(1), 255, &byte)) return false;
        key->bytes[0] = static_cast<uint8_t>(byte);
        key->byte_count = 1;
        return true;
    }
    for (const KeyName& name : KEY_NAMES) {
        if (token == name.name) {
            // For an ordinary key bytes[1] also holds the byte, but with byte_count 1 type_key
            // uses only bytes[0].
            key->bytes[0] = name.extended ? 0 : name.byte;
            key->bytes[1] = name.byte;
            key->byte_count = name.extended ? 2 : 1;
            return true;
        }
    }
    return false;
}

void type_key(const ScriptedKey& key) {
    // Two-byte keys go through pc_push_extended_key, so a nearly full buffer drops the whole key
    // with a beep and never half of it.
    if (key.byte_count == 2) {
        pc_push_extended_key(key.bytes[1]);
    } else {
        pc_push_key_byte(key.bytes[0]);
    }
}

// Types every timed key whose moment has come.
void type_due_keys() {
    while (headless.next_key < headless.keys.size()) {
        const ScriptedKey& key = headless.keys[headless.next_key];
        // Stops at the first key that is untimed or not yet due, so the script keeps its order: a
        // timed key behind an untimed one waits until a key wait has typed the untimed one.
        if (key.at_ms < 0 || static_cast<uint64_t>(key.at_ms) > headless.now_ms) return;
        type_key(key);
        headless.next_key++;
    }
}

// "captured" when the DAC equals DEFAULT_DAC byte for byte, "black" when all DAC_BYTES are zero,
// and "other" for any other palette.
const char* palette_state() {
    if (std::memcmp(pc.dac, DEFAULT_DAC.data(), DAC_BYTES) == 0) return "captured";
    for (uint8_t v : pc.dac) {
        if (v != 0) return "other";
    }
    return "black";
}

void trace_line(std::string_view event) {
    if (headless.trace == nullptr) return;
    // Each line is the virtual time in ms, a blank and the event, for example "1500 delay 250".
    std::fprintf(headless.trace, "%llu %.*s\n", static_cast<unsigned long long>(headless.now_ms),
                 static_cast<int>(event.size()), event.data());
}

// Closes an output file the run wrote; false, after saying why, when some of
// it did not reach the file (a full disk, a file system gone read-only).
bool close_output(FILE** file, const std::string& name, std::string reason) {
    // The first reason found is kept: one passed in from the writing, then the stream's error
    // flag, then fclose's errno. The file is closed and the pointer cleared in every case.
    if (std::ferror(*file) && reason.empty()) reason = "write error";
    if (std::fclose(*file) != 0 && reason.empty()) reason = std::strerror(errno);
    *file = nullptr;
    if (reason.empty()) return true;
    std::fprintf(stderr, "lucidawn-headless: cannot write %s: %s\n", printable(name).c_str(),
                 reason.c_str());
    return false;
}

bool write_dump_file(std::string_view end) {
    if (headless.dump == nullptr) return true;
    std::string text = headless_dump(end);
    std::string reason;
    // The fflush makes a buffered write fail here, while errno still belongs to the failing call.
    if (std::fwrite(text.data(), 1, text.size(), headless.dump) != text.size() ||
        std::fflush(headless.dump) != 0)
        reason = std::strerror(errno);
    return close_output(&headless.dump, headless.dump_name, reason);
}

bool write_png_file() {
    if (headless.png == nullptr) return true;
    std::string reason;
    // write_screen_png_to reports a failure only through reason, which close_output then prints.
    write_screen_png_to(headless.png, &reason);
    return close_output(&headless.png, headless.png_name, reason);
}

[[noreturn]] void end_run(std::string_view end, int code) {
    bool written = write_dump_file(end);
    // The write comes before the &&, so short-circuiting never skips it: each output is written
    // and closed even when an earlier one failed.
    written = write_png_file() && written;
    if (headless.trace != nullptr) {
        std::string reason;
        if (std::fflush(headless.trace) != 0) reason = std::strerror(errno);
        written = close_output(&headless.trace, headless.trace_name, reason) && written;
    }
    std::fflush(stdout);
    // Any failed output replaces the program's code, so a run whose files are incomplete never
    // exits as if it had succeeded.
    std::exit(written ? code : EXIT_CANT_CREATE);
}

} // namespace

bool parse_scripted_keys(std::string_view text, std::vector<ScriptedKey>* keys,
                         std::string* error) {
    // Any blank separates tokens, so that a script read from a file works as typed.
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    // Tokens are the longest runs of non-blank characters. Keys are appended to *keys, so a second
    // --keys adds to the first; on a bad token the keys before it have already been appended.
    size_t pos = 0;
    while (pos < text.size()) {
        if (BLANKS.find(text[pos]) != std::string_view::npos) {
            pos++;
            continue;
        }
        size_t end = text.find_first_of(BLANKS, pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(pos, end - pos);
        ScriptedKey key;
        if (!parse_key_token(token, &key)) {
            *error = "unknown key token: " + printable(token);
            return false;
        }
        keys->push_back(key);
        pos = end;
    }
    return true;
}

// After the screen text comes one line per row of 80 attributes as two hex digits each (attribute
// 0x1F gives "1F"), then one line each for the cursor, the console window, its text attribute,
// cursor visibility, palette state, virtual time and how the run ended.
std::string headless_dump(std::string_view end) {
    ScreenTextForm form;
    form.whole_rows = true;
    std::string out = screen_text(pc.screen, form);
    static const char HEX[] = "0123456789ABCDEF";
    for (int row = 1; row <= SCREEN_ROWS; row++) {
        for (int column = 1; column <= SCREEN_COLUMNS; column++) {
            uint8_t attr = pc_cell(column, row)[1];
            out += HEX[attr >> 4];
            out += HEX[attr & 15];
        }
        out += '\n';
    }
    char line[128];
    std::snprintf(line, sizeof line, "cursor: %d %d\n", pc.cursor_column, pc.cursor_row);
    out += line;
    ConsoleView view = lucidawn_console_view();
    std::snprintf(line, sizeof line, "window: %d %d %d %d\ntext_attr: %02X\n", view.left, view.top,
                  view.right, view.bottom, view.text_attr);
    out += line;
    // The cursor counts as hidden whenever CURSOR_OFF_BIT is set in the cursor start register,
    // whatever its other bits hold.
    out += (pc.cursor_start & CURSOR_OFF_BIT) ? "cursor_visible: no\n" : "cursor_visible: yes\n";
    out += std::string("palette: ") + palette_state() + "\n";
    out += "time_ms: " + std::to_string(headless.now_ms) + "\n";
    out += "end: " + std::string(end) + "\n";
    return out;
}

bool open_headless_output(int folder, const char* name, FILE** file, std::string* kept_name,
                          std::string* error) {
    *kept_name = name;
    // A negative folder means the starting folder could not be opened; that is reported instead of
    // passing it to openat.
    if (folder < 0) {
        *error = "cannot write " + printable(name) + ": the current folder cannot be opened";
        return false;
    }
    // openat resolves a relative name against folder and ignores folder for an absolute one; an
    // existing file is truncated, and 0666 is narrowed by the umask.
    int fd = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    *file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (*file == nullptr) {
        *error = "cannot write " + printable(name) + ": " + std::strerror(errno);
        // The descriptor is closed here only when fdopen failed, since no FILE owns it yet.
        if (fd >= 0) close(fd);
        return false;
    }
    return true;
}

void frontend_reset() {
    // Open outputs are closed without end_run's write checks before every field, keys and clock
    // included, returns to its start value.
    for (FILE* file : {headless.dump, headless.png, headless.trace})
        if (file != nullptr) std::fclose(file);
    headless = Headless{};
}

void frontend_present() {}

// Keys due now are typed first, and if the buffer then holds anything nothing more is done. With
// the script used up the run ends with code 0. Otherwise the next key is typed at once, timed or
// not; a timed key still in the future first moves the clock to its moment, so the program never
// waits in real time.
void frontend_wait_for_key() {
    type_due_keys();
    if (pc.keys.count > 0) return;
    if (headless.next_key >= headless.keys.size()) {
        trace_line("end waiting for key");
        end_run("waiting for key", 0);
    }
    ScriptedKey& key = headless.keys[headless.next_key];
    if (key.at_ms >= 0 && static_cast<uint64_t>(key.at_ms) > headless.now_ms) {
        headless.now_ms = static_cast<uint64_t>(key.at_ms);
    }
    type_key(key);
    headless.next_key++;
}

void frontend_poll_keys() {
    type_due_keys();
}

void frontend_pause_ms(uint32_t ms) {
    trace_line("delay " + std::to_string(ms));
    uint64_t until = headless.now_ms + ms;
    // When stop_at falls within the pause or at its end, the run ends there: with the clock at
    // 900, a pause of 200 and stop_at 1000, the clock is set to 1000 and the run ends "stopped".
    if (headless.stop_at_ms >= 0 && until >= static_cast<uint64_t>(headless.stop_at_ms)) {
        // The screen as it stands in the middle of the pause.
        headless.now_ms = std::max(headless.now_ms, static_cast<uint64_t>(headless.stop_at_ms));
        trace_line("end stopped");
        end_run("stopped", 0);
    }
    headless.now_ms = until;
    // Keys that came due during the pause are typed once it has passed.
    type_due_keys();
}

uint64_t frontend_now_ms() {
    return headless.now_ms;
}

// Nothing is fetched: this edition reads the data files from disk.
void frontend_fetch_file(const char*) {}

void frontend_beep() {}

void frontend_trace(std::string_view event) {
    trace_line(event);
}

void frontend_write_stdout(std::string_view text) {
    // The text goes to the process's stdout unchanged, with no prefix and no trace line.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void frontend_notice(std::string_view text) {
    trace_line("notice " + std::string(text));
    // A notice is kept both in the trace, with its virtual time, and on stderr.
    std::fprintf(stderr, "lucidawn-headless: %.*s\n", static_cast<int>(text.size()), text.data());
}

void frontend_exit(int code) {
    audio_shutdown();
    trace_line("exit " + std::to_string(code));
    // end_run records "exit N" in the dump, and the process ends with the program's code unless an
    // output failed.
    end_run("exit " + std::to_string(code), code);
}
