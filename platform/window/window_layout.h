// Where the VGA's 720x400 pixels go in the window: the largest integer scale
// that fits, centred on black. With the CRT's shape each scale step is
// 720x540 (a 4:3 picture), the rows stretched by nearest neighbour.
#pragma once

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The picture's size at scale (from 1).
WindowRect window_picture_size(int scale, bool crt_aspect);
// The largest scale whose picture fits width x height; at least 1.
int window_fitting_scale(int width, int height, bool crt_aspect);
// The picture in an output of width x height: fitting scale, centred (a
// smaller output than 1x crops it evenly).
WindowRect window_picture_rect(int width, int height, bool crt_aspect);
