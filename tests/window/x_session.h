// A private X server (Xvfb) and the window edition running on it, for the
// end-to-end tests: keys through xdotool, screenshots read from the server,
// the close button as a window manager sends it.
#pragma once

#include "tests/support/png_reader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Pixels of shot that differ from expected drawn at shot's integer scale
// (shot.width / expected.width in both directions); -1 when the sizes are
// not such a multiple.
long pixels_differing(const RgbPicture& shot, const RgbPicture& expected);
// The same, counting only the pixels lit (not black) in expected: 0 when shot
// shows all that expected shows, and perhaps more.
long lit_pixels_differing(const RgbPicture& shot, const RgbPicture& expected);

struct XServer {
    int pid = -1;
    std::string display; // ":N"
    // Starts Xvfb on a free display and waits until it takes clients.
    bool start(int width = 1920, int height = 1200);
    // The whole screen, as the server holds it.
    bool screenshot(RgbPicture* picture) const;
    ~XServer();
};

// A program with a window on the X server, started in dir with extra
// environment entries; its standard output and error go to files.
struct WindowProgram {
    int pid = -1;
    int exit_status = -1; // as waitpid gives it, once ended
    std::string display;
    std::string window_id;
    std::string stdout_path;
    std::string stderr_path;

    bool start(const std::string& display, const std::string& dir,
               const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment,
               const std::string& output_dir);
    ~WindowProgram();
    // Waits for the program's window to be mapped.
    bool wait_for_window(int timeout_ms = 60000);
    void press(const std::string& xdotool_key) const;
    void resize(int width, int height) const;
    void move(int x, int y) const;
    bool screenshot(RgbPicture* picture) const;
    // The window's place on the screen and its size.
    bool geometry(int* x, int* y, int* width, int* height) const;
    // Waits until a screenshot equals expected at the window's scale; the
    // last difference goes into *last_differing.
    bool wait_for_screen(const RgbPicture& expected, long* last_differing, int timeout_ms = 60000);
    // What a window manager sends for the close button (WM_DELETE_WINDOW).
    bool close_button() const;
    // Waits for the program to end; false on the timeout.
    bool wait_for_exit(int timeout_ms = 30000);
    int exit_code() const; // the exit status, or 128 + signal
    // For a failure's message: whether the program still runs (or how it
    // ended), whether the server still answers, and what it wrote on stderr.
    std::string report();
};

// Runs lucidawn-headless in dir with --keys (and extra environment entries)
// and writes the final screen as a PNG; the picture read back.
RgbPicture headless_picture(const std::string& dir, const std::string& keys,
                            const std::string& png_path,
                            const std::map<std::string, std::string>& environment = {});

// Waits up to timeout_ms for a file to grow past size bytes.
bool wait_for_file_growth(const std::string& path, long size, int timeout_ms = 30000);
long file_size_of(const std::string& path);
