// Pictures of a PICS.DAT as whole images: each drawn by the reader's own
// interpreter into a fresh canvas and shown through the VGA, every row of it at
// once, plus a contact sheet of them all.
#pragma once

#include "platform/vga/vga_raster.h"

#include <array>
#include <string>
#include <vector>

struct RenderedPicture {
    int slot = 0;      // in the picture index, from 1
    std::string title; // as the list shows it, without the leading blank
    std::string artist;
    int height = 0;           // the interpreter's row when the body ended
    int rows = 0;             // canvas rows in the image, from row 1
    int unreachable_from = 0; // first drawn row the viewer never scrolls to; 0: none
    ScreenPicture image;
};

// Draws the picture of index slot `slot` from the file at path; false with a
// message when the file cannot be read or the title is not found.
bool render_picture(const std::string& path, int slot, RenderedPicture* out, std::string* error);

// The cells a picture writes, as the canvas holds them (character, then
// attribute), UNWRITTEN for those it leaves alone; rows 1 to 399.
constexpr int UNWRITTEN = -1;
struct PictureCells {
    int height = 0;                        // the interpreter's row when the body ended
    std::vector<std::array<int, 2>> cells; // row by row, 80 a row
};

// Draws the picture of index slot `slot` from the file at path and tells its
// cells from the ones it never wrote; false with a message as render_picture.
bool picture_cells(const std::string& path, int slot, PictureCells* out, std::string* error);

// The pictures side by side at a third of their size, each under its slot,
// title and artist, packed into columns.
ScreenPicture contact_sheet(const std::vector<RenderedPicture>& pictures);
