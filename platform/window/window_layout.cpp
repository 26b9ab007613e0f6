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
    int scale = width / one.width < height / one.height ? width / one.width : height / one.height;
    return scale < 1 ? 1 : scale;
}

WindowRect window_picture_rect(int width, int height, bool crt_aspect) {
    WindowRect rect =
        window_picture_size(window_fitting_scale(width, height, crt_aspect), crt_aspect);
    rect.x = (width - rect.width) / 2;
    rect.y = (height - rect.height) / 2;
    return rect;
}
