// Which screen the program is on, kept by the shell as it moves between them,
// so that the editions can name the reader's place (lucidawn_place_view).
#pragma once

#include "platform/place.h"

#include <cstdint>

struct Whereabouts {
    PlaceScreen screen = PlaceScreen::STARTING;
    int16_t entry = 0; // the article or picture open in a viewer
};

extern Whereabouts whereabouts;

inline void now_on(PlaceScreen screen, int16_t entry = 0) {
    whereabouts.screen = screen;
    whereabouts.entry = entry;
}
