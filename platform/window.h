// State of the window frontend (lucidawn-window, or lucidawn --window).
#pragma once

#include "platform/pc.h"
#include "platform/vga_raster.h"

#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <vector>

// What the texture shows, to raster again only when something changed.
struct WindowShown {
    bool valid = false;
    uint8_t screen[SCREEN_BYTES] = {};
    uint8_t dac[DAC_BYTES] = {};
    uint8_t cursor_start = 0;
    int cursor_column = 0;
    int cursor_row = 0;
    VgaBlink blink;
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool crt_aspect = false; // 4:3 as a CRT showed 720x400; square pixels otherwise
    bool fullscreen = false;
    std::vector<uint8_t> rgb; // the raster
    WindowShown shown;
    bool needs_render = false; // exposed or resized: copy the texture out again
    uint32_t signal_event = 0; // the SDL event that carries a signal to the main thread
    std::atomic<int> exit_signal{0};
    int64_t epoch_ns = 0;
    int64_t pause_deadline_ns = 0;
    bool program_ended = false; // the last screen stays until a key or the close button
    int exit_code = 0;
    uint64_t frames_drawn = 0; // rasters drawn
};

extern Window window;

// Opens the window and starts taking its events and the exit signals.
void window_frontend_start(bool crt_aspect);

// Opens the window at the largest integer scale the display takes. With no
// display, says so in one line on standard error and exits with 1.
void window_open(bool crt_aspect);
// Shows the emulated PC as it stands now_ms after the start (draws only what changed).
void window_show(uint64_t now_ms);
// When a blink phase that the screen shows changes next; -1 when none shows.
int64_t window_next_blink_ms(uint64_t now_ms);
void window_toggle_fullscreen();
void window_close();
// SIGINT, SIGTERM, SIGHUP and SIGQUIT blocked here and taken by a thread of
// their own; call before any other thread starts.
void window_block_exit_signals();
