// Where the VGA's 720x400 pixels go in the window: the largest integer scale
// that fits, centred on black. With the CRT's shape each scale step is
// 720x540 (a 4:3 picture), the rows stretched by nearest neighbour. An output
// smaller than one step (a small display) gets the whole picture scaled down
// to fit, its shape kept, centred.
#pragma once

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The picture's size at scale (from 1).
WindowRect window_picture_size(int scale, bool crt_aspect);
// The largest scale whose picture fits width x height; at least 1.
int window_fitting_scale(int width, int height, bool crt_aspect);
// The picture's size in an output of width x height: the fitting scale's, or
// below one step the largest size of the picture's shape that fits.
WindowRect window_fitted_size(int width, int height, bool crt_aspect);
// That size centred in the output.
WindowRect window_picture_rect(int width, int height, bool crt_aspect);
// Whether a picture of rect's size is smaller than the raster, to be scaled
// down smoothly rather than by nearest neighbour.
bool window_picture_shrunk(const WindowRect& rect);
