// State of the window frontend (lucidawn-window, or lucidawn --window).
#pragma once

#include "platform/pc.h"
#include "platform/vga/vga_changes.h"

#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool crt_aspect = false; // 4:3 as a CRT showed 720x400; square pixels otherwise
    bool fullscreen = false;
    std::vector<uint8_t> rgb; // the raster
    // Below scale 1 (a display smaller than 720x400): the raster scaled down
    // on the CPU into a texture of the picture's size, copied out 1:1.
    SDL_Texture* shrunk = nullptr;
    int shrunk_width = 0;
    int shrunk_height = 0;
    uint64_t shrunk_frame = 0; // frames_drawn when it was made
    std::vector<uint8_t> shrunk_rgb;
    VgaDrawn shown;             // what the texture holds
    bool needs_render = false;  // exposed or resized: copy the texture out again
    bool frame_pending = false; // a change waits for the next frame
    int64_t next_frame_ns = 0;  // since the start
    int output_width = 0;       // the window's drawable size in pixels
    int output_height = 0;
    uint32_t signal_event = 0; // the SDL event that carries a signal to the main thread
    std::atomic<int> exit_signal{0};
    int64_t epoch_ns = 0;
    int64_t pause_deadline_ns = 0;
    // The last screen stays until a key or the close button; read by the
    // thread that ends the process when the main thread cannot.
    std::atomic<bool> program_ended{false};
    std::mutex ending; // held by whichever thread writes the last words and exits
    int exit_code = 0;
    uint64_t frames_drawn = 0; // rasters drawn
};

extern Window window;

// Opens the window and starts taking its events and the exit signals.
void window_frontend_start(bool crt_aspect);

// Opens the window at the largest integer scale the display takes. With no
// display, says so in one line on standard error and exits with 1.
void window_open(bool crt_aspect);
// Shows the emulated PC as it stands now_ns after the start: draws only what
// changed, at most 70 frames a second as the VGA does.
void window_show(int64_t now_ns);
// When (since the start) the window next needs window_show: a change
// waiting for its frame, or a visible blink phase; -1 when nothing waits.
int64_t window_next_wake_ns(int64_t now_ns);
// The window's size changed (or it was just opened).
void window_resized();
void window_toggle_fullscreen();
void window_close();
// SIGINT, SIGTERM, SIGHUP and SIGQUIT blocked here and taken by a thread of
// their own; call before any other thread starts.
void window_block_exit_signals();
