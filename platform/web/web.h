// The web frontend: the emulated PC in a browser page, compiled to
// WebAssembly. The page's own script (platform/web/page.js) draws the canvas,
// queues the keys and plays the tune; the program's waits become waits on the
// browser's event loop (Asyncify), so that the page never blocks.
#pragma once

#include "platform/pc.h"
#include "platform/vga/vga_changes.h"

#include <cstdint>
#include <string>
#include <vector>

struct WebPage {
    bool blink_enabled = true; // off when the reader asks the browser for less motion
    int64_t epoch_ns = 0;      // the clock when the program started
    int64_t pause_deadline_ns = 0;
    VgaDrawn drawn; // what the canvas shows, to draw only when something changed
    std::vector<uint8_t> raster;
    std::string published_text;  // the screen's text as the page last offered it
    std::string published_place; // the place as the page's address last named it
};

extern WebPage web_page;

// Fresh frontend state; asks the page whether blinking is wanted.
void web_start();
