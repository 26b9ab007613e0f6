// The way to a place: the keys a reader would press to get there (the tune
// choice, a key at the title screen, the menu and list keys, the scroll keys),
// typed into the PC one at a time whenever the program waits for a key, while
// the PC's clock is virtual and nothing is presented. When the program waits
// at the place, the clock becomes the host's again and the screen is shown:
// what the reader sees is exactly what pressing those keys would have left.
//
// The program only reports where it stands (lucidawn_place_view); it knows
// nothing of the way. The PC asks the way at each wait (platform/pc.cpp).
#pragma once

#include "platform/place.h"

#include <cstdint>
#include <string>

enum class WayPhase {
    OFF,
    VIRTUAL,        // on the way: keys typed by the way, the clock virtual
    READER_CHOOSES, // the tune menu shown for the reader's own choice
};

struct PlaceWay {
    WayPhase phase = WayPhase::OFF;
    Place target; // kind NONE: the title screen, after the tune choice
    TuneChoice tune = TuneChoice::NONE;
    std::string notice;      // the place taken instead of one that does not exist
    int keys_typed = 0;      // a way that never arrives stops after MAX_WAY_KEYS
    uint64_t virtual_ms = 0; // the time the pauses on the way took
    uint64_t unheard_ms = 0; // the part of it with the sound open: the tune is that far behind
};

extern PlaceWay place_way;

// The most keys a way may take: far more than the longest one (a picture of
// 400 rows a row at a time is about 400).
constexpr int MAX_WAY_KEYS = 4000;

// One key of the way, or the decision that it has arrived, or that the
// reader chooses the tune.
struct WayStep {
    enum Kind { KEY, ARRIVED, READER_CHOOSES } kind = ARRIVED;
    uint8_t bytes[2] = {};
    int byte_count = 0;
};

// The next step from where the program stands. A target that does not exist
// in this issue is first moved to the nearest place that does, and *notice
// names what was missing (the first time).
WayStep way_next_step(const PlaceView& view, Place* target, TuneChoice tune, std::string* notice);

// Starts a way at the program's start (before lucidawn_main) or while it runs
// (the page's address changed): keys waiting in the buffer are dropped. A
// target of kind NONE with no tune does nothing.
void way_begin(const Place& target, TuneChoice tune);

// For the PC: true while keys and time are the way's, not the host's.
bool way_is_virtual();
// The PC waits for a key with an empty buffer: true when the way typed one;
// false when the host's wait is due (the way has arrived, or is not on).
bool way_take_key_wait();
// The PC pauses: true when the way took the pause on its virtual clock.
bool way_take_pause(uint32_t ms);
