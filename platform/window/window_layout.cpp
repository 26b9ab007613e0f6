/*
 * Computes the picture's size and place in an output of any size. window_picture_rect asks
 * window_fitted_size, which takes window_fitting_scale's integer scale when one step fits and
 * otherwise keeps the shape at a smaller size; the result is then centred.
 */
#include "platform/window/window_layout.h"

#include "platform/vga/vga_raster.h"

namespace {

// 720 pixels wide at 4:3 are 540 high.
constexpr int CRT_HEIGHT_PX = VGA_SCREEN_WIDTH_PX * 3 / 4;

} // namespace

WindowRect window_picture_size(int scale, bool crt_aspect) {
    return {0, 0, VGA_SCREEN_WIDTH_PX * scale,
            (crt_aspect ? CRT_HEIGHT_PX : VGA_SCREEN_HEIGHT_PX) * scale};
}

int window_fitting_scale(int width, int height, bool crt_aspect) {
    WindowRect one = window_picture_size(1, crt_aspect);
    // Each side divided separately, the smaller scale wins: 1920x1080 without the CRT shape gives
    // 1920/720=2 and 1080/400=2, so 2.
    int scale = width / one.width < height / one.height ? width / one.width : height / one.height;
    // Never below 1, even when the output is smaller than one step.
    return scale < 1 ? 1 : scale;
}

WindowRect window_fitted_size(int width, int height, bool crt_aspect) {
    WindowRect one = window_picture_size(1, crt_aspect);
    if (width >= one.width && height >= one.height)
        return window_picture_size(window_fitting_scale(width, height, crt_aspect), crt_aspect);
    // An empty or negative output gets an all-zero rect.
    if (width <= 0 || height <= 0) return {};
    // The side that runs out first sets the size; the other follows the
    // shape, rounded to the nearest pixel.
    if (static_cast<long>(width) * one.height <= static_cast<long>(height) * one.width) {
        int fitted =
            static_cast<int>((static_cast<long>(width) * one.height + one.width / 2) / one.width);
        return {0, 0, width, fitted < 1 ? 1 : fitted};
    }
    int fitted =
        static_cast<int>((static_cast<long>(height) * one.width + one.height / 2) / one.height);
    return {0, 0, fitted < 1 ? 1 : fitted, height};
}

WindowRect window_picture_rect(int width, int height, bool crt_aspect) {
    WindowRect rect = window_fitted_size(width, height, crt_aspect);
    // An odd leftover rounds down, leaving the extra pixel on the right or bottom.
    rect.x = (width - rect.width) / 2;
    rect.y = (height - rect.height) / 2;
    return rect;
}

bool window_picture_shrunk(const WindowRect& rect) {
    return rect.width < VGA_SCREEN_WIDTH_PX;
}
