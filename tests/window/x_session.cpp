/*
 * Helpers that run the window program under a virtual X server and look at what it shows.
 * XServer::start launches Xvfb and learns its display number through a pipe; WindowProgram::start
 * forks the program onto that display with its output in files, wait_for_window finds its window
 * with xdotool, and the keys, resizing, moving, screenshots, geometry and close request all act on
 * that window id. The program's wait status is kept in exit_status by whichever wait sees it end,
 * and the destructor kills it only when none did. headless_picture and the file-size helpers give
 * the pictures and output that the windowed run is checked against.
 */
#include "tests/window/x_session.h"

#include "platform/vga/screen_png.h"
#include "tests/support/test_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Between two looks at something that costs little to look at (a process,
// a file), and between two that cost more (a screenshot, a command).
void pause_a_little() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void pause_a_while() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool past(Clock::time_point deadline) {
    return Clock::now() >= deadline;
}

Clock::time_point after_ms(int ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

// The output of a command run through sh, DISPLAY set.
std::string command_output(const std::string& display, const std::string& command) {
    // The display and the command are pasted into the sh line as they are; the DISPLAY prefix
    // applies to that one command, and its error output is thrown away.
    std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    // A pipe that cannot open gives the same empty string as a command that prints nothing; the
    // command's exit status is not kept either.
    if (pipe == nullptr) return {};
    std::string out;
    std::array<char, 256> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

void stop(int* pid) {
    // A pid of 0 or less means no child to stop: kill with 0 or -1 would signal the process group
    // or every process. Setting -1 afterwards makes a second call do nothing.
    if (*pid <= 0) return;
    kill(*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

// Pixels of shot that differ from expected at shot's scale, of them all or
// only of those lit (not black) in expected; -1 when the sizes do not match.
long count_differing(const RgbPicture& shot, const RgbPicture& expected, bool lit_only) {
    // The width check for zero comes before the modulo, so no division by zero. With expected
    // 720x400, a 1440x800 shot gives scale 2, while 1440x801 or 1000x400 give -1.
    if (expected.width == 0 || shot.width % expected.width != 0 || shot.width == 0) return -1;
    int scale = shot.width / expected.width;
    if (shot.height != expected.height * scale) return -1;
    long differing = 0;
    for (int y = 0; y < shot.height; y++) {
        for (int x = 0; x < shot.width; x++) {
            const uint8_t* a = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            // Each shot pixel is compared with the expected pixel it enlarges, at (x / scale, y /
            // scale).
            const uint8_t* b =
                &expected.rgb[(static_cast<size_t>(y / scale) * expected.width + x / scale) * 3];
            if (lit_only && b[0] == 0 && b[1] == 0 && b[2] == 0) continue;
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) differing++;
        }
    }
    return differing;
}

} // namespace

long pixels_differing(const RgbPicture& shot, const RgbPicture& expected) {
    return count_differing(shot, expected, false);
}

long lit_pixels_differing(const RgbPicture& shot, const RgbPicture& expected) {
    return count_differing(shot, expected, true);
}

// Forks Xvfb with the pipe's write end passed to -displayfd and its standard streams on /dev/null,
// then reads the display number up to a newline, for at most 60 seconds.
bool XServer::start(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid = fork();
    if (pid == 0) {
        close(ready[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(ready[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // -noreset keeps the server as it is when its last client disconnects, which each short
        // connection here does.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies or fails to exec gives end of file at
    // once instead of a wait until the deadline.
    close(ready[1]);
    // Xvfb writes its display number once it takes clients.
    std::string number;
    Clock::time_point deadline = after_ms(60000);
    while (!past(deadline)) {
        pollfd p{ready[0], POLLIN, 0};
        // Each poll waits at most a second, so the deadline is checked at least that often.
        if (poll(&p, 1, 1000) <= 0) continue;
        char c;
        if (read(ready[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(ready[0]);
    // No number means no usable server: the child is killed and reaped.
    if (number.empty()) {
        stop(&pid);
        return false;
    }
    display = ":" + number;
    return true;
}

XServer::~XServer() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Fills the paths before the fork so the child opens them and report reads them later. Returns
// false only when fork fails; a failed chdir (126) or exec (127) shows later as the exit code.
bool WindowProgram::start(const std::string& x_display, const std::string& dir,
                          const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& environment,
                          const std::string& output_dir) {
    display = x_display;
    stdout_path = output_dir + "/stdout.txt";
    stderr_path = output_dir + "/stderr.txt";
    pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        if (display.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", display.c_str(), 1);
        }
        // Without WAYLAND_DISPLAY only the X display named here is offered. The given environment
        // comes after, so its entries override both.
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv takes argv[0] as a path, without a search of PATH.
        execv(args[0], args.data());
        _exit(127);
    }
    return pid > 0;
}

std::string WindowProgram::report() {
    std::string state = "the program runs";
    int status = 0;
    // A process reaped here has its status kept, since a second waitpid on it would no longer find
    // it.
    if (exit_status >= 0 || waitpid(pid, &status, WNOHANG) == pid) {
        if (exit_status < 0) exit_status = status;
        state = "the program ended with " + std::to_string(exit_code());
    }
    Display* server = XOpenDisplay(display.c_str());
    state += server == nullptr ? "; the X server does not answer" : "; the X server answers";
    if (server != nullptr) XCloseDisplay(server);
    return state + "; its standard error:\n" + read_file(stderr_path);
}

WindowProgram::~WindowProgram() {
    // Only a program no wait has seen end is still there to kill.
    if (exit_status < 0) stop(&pid);
}

namespace {

// The first visible window of the process, or "".
std::string visible_window_of(const std::string& display, int pid) {
    std::string ids =
        command_output(display, "xdotool search --onlyvisible --pid " + std::to_string(pid));
    // xdotool prints one window id per line; with no output, find gives npos and the result is "".
    return ids.substr(0, ids.find('\n'));
}

} // namespace

// Polls every 50 ms. A program that exits first has its status kept and ends the wait early;
// window_id is left "" on failure.
bool WindowProgram::wait_for_window(int timeout_ms) {
    Clock::time_point deadline = after_ms(timeout_ms);
    while (!past(deadline)) {
        window_id = visible_window_of(display, pid);
        if (!window_id.empty()) return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exit_status = status;
            return false;
        }
        pause_a_while();
    }
    return false;
}

void WindowProgram::press(const std::string& xdotool_key) const {
    // The key is in xdotool's syntax; its output and status are ignored, so a failed press is not
    // reported.
    command_output(display, "xdotool key --window " + window_id + " " + xdotool_key);
}

void WindowProgram::resize(int width, int height) const {
    command_output(display, "xdotool windowsize " + window_id + " " + std::to_string(width) + " " +
                                std::to_string(height));
}

void WindowProgram::move(int x, int y) const {
    command_output(display, "xdotool windowmove " + window_id + " " + std::to_string(x) + " " +
                                std::to_string(y));
}

namespace {

// The window may go away between two requests: no reason to end the test.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// One channel of a pixel as 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    // The shift moves the field to bit 0, and dividing by the field's largest value scales it to
    // 0..255: with mask 0xF800, 16 becomes 16 * 255 / 31 = 131, while an 8-bit mask keeps values
    // as they are.
    int shift = __builtin_ctzl(mask);
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

} // namespace

namespace {

// The pixels of a window of the server at display (the root window: the
// whole screen).
bool grab(const std::string& display, const std::string& window_id, RgbPicture* picture) {
    // Each grab opens its own connection; the error handler replaces Xlib's default, which would
    // end the process on an error such as a window that went away.
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XSetErrorHandler(ignore_x_error);
    Window window = window_id.empty() ? DefaultRootWindow(x) : std::stoul(window_id);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    // The image is asked for only when the attributes were read, at the window's full size.
    if (XGetWindowAttributes(x, window, &attributes) != 0)
        image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
        picture->width = image->width;
        picture->height = image->height;
        picture->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
        uint8_t* out = picture->rgb.data();
        for (int y = 0; y < image->height; y++) {
            for (int column = 0; column < image->width; column++) {
                unsigned long pixel = XGetPixel(image, column, y);
                *out++ = channel(pixel, image->red_mask);
                *out++ = channel(pixel, image->green_mask);
                *out++ = channel(pixel, image->blue_mask);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    // On failure the picture is left as it was.
    return image != nullptr;
}

} // namespace

bool XServer::screenshot(RgbPicture* picture) const {
    return grab(display, "", picture);
}

bool WindowProgram::screenshot(RgbPicture* picture) const {
    return grab(display, window_id, picture);
}

// Position is the window's (0, 0) in root coordinates. Width and height are written even when the
// lookup fails, then as zero from the zeroed attributes.
bool WindowProgram::geometry(int* x, int* y, int* width, int* height) const {
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr) return false;
    XSetErrorHandler(ignore_x_error);
    Window window = std::stoul(window_id);
    XWindowAttributes attributes{};
    Window child = 0;
    bool known =
        XGetWindowAttributes(server, window, &attributes) != 0 &&
        XTranslateCoordinates(server, window, DefaultRootWindow(server), 0, 0, x, y, &child) != 0;
    *width = attributes.width;
    *height = attributes.height;
    XCloseDisplay(server);
    return known;
}

// last_differing stays -2 when no screenshot worked, is -1 when the size did not match, else the
// count from the latest look.
bool WindowProgram::wait_for_screen(const RgbPicture& expected, long* last_differing,
                                    int timeout_ms) {
    Clock::time_point deadline = after_ms(timeout_ms);
    *last_differing = -2;
    RgbPicture shot;
    while (!past(deadline)) {
        if (screenshot(&shot)) {
            *last_differing = pixels_differing(shot, expected);
            if (*last_differing == 0) return true;
        } else if (std::string found = visible_window_of(display, pid); !found.empty()) {
            // The window a screenshot cannot read may be one the program has
            // since replaced: look again.
            window_id = found;
        }
        pause_a_while();
    }
    // The last look, beside the expected picture, for whoever reads the failure.
    if (shot.width > 0) {
        ScreenPicture last{shot.width, shot.height, std::move(shot.rgb)};
        std::string error;
        // The write's error is not checked; shot.png goes beside stdout.txt.
        write_picture_png(last, std::filesystem::path(stdout_path).parent_path() / "shot.png",
                          &error);
    }
    return false;
}

// Sends the WM_DELETE_WINDOW request a window manager sends for the close button. True means only
// that the event was queued; XCloseDisplay flushes it to the server.
bool WindowProgram::close_button() const {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window_id);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
    XCloseDisplay(x);
    return sent;
}

// Polls every 10 ms and keeps the status, so report and the destructor know the program ended.
bool WindowProgram::wait_for_exit(int timeout_ms) {
    Clock::time_point deadline = after_ms(timeout_ms);
    while (!past(deadline)) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exit_status = status;
            return true;
        }
        pause_a_little();
    }
    return false;
}

int WindowProgram::exit_code() const {
    if (WIFEXITED(exit_status)) return WEXITSTATUS(exit_status);
    // A signal gives 128 plus its number, as shells do: SIGKILL (9) gives 137.
    if (WIFSIGNALED(exit_status)) return 128 + WTERMSIG(exit_status);
    return -1;
}

RgbPicture headless_picture(const std::string& dir, const std::string& keys,
                            const std::string& png_path,
                            const std::map<std::string, std::string>& environment) {
    // The environment entries go through shell_quote; dir, keys and png_path are placed inside
    // single quotes as they are.
    std::string command = "cd '" + dir + "' && env";
    for (const auto& [name, value] : environment)
        command += " " + shell_quote(name + "=" + value);
    command += std::string(" ") + LUCIDAWN_HEADLESS_EXE + " --keys '" + keys + "' --png '" +
               png_path + "' -- -v >/dev/null 2>&1";
    // The exit status is ignored; a run that writes no PNG shows as whatever read_png leaves in
    // the picture.
    std::system(command.c_str());
    RgbPicture picture;
    read_png(png_path, &picture);
    return picture;
}

long file_size_of(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    // A missing or unreadable file gives -1.
    return error ? -1 : static_cast<long>(size);
}

// Pass the size from an earlier file_size_of: when the file was missing then (-1), any file at
// all, even empty, counts as grown.
bool wait_for_file_growth(const std::string& path, long size, int timeout_ms) {
    Clock::time_point deadline = after_ms(timeout_ms);
    while (!past(deadline)) {
        if (file_size_of(path) > size) return true;
        pause_a_little();
    }
    return false;
}
