// lucidawn-make-icon OUT.png SCALE: the desktop icon, the "lu" of the title
// art as the VGA draws it, 128x128 pixels times SCALE (nearest neighbour).
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/vga/screen_png.h"
#include "platform/vga/vga_raster.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Where the logo's first two letters stand on the title screen.
constexpr int ICON_LEFT_PX = 9;
constexpr int ICON_TOP_PX = 23;
constexpr int ICON_SIZE_PX = 128;

} // namespace

int main(int argc, char** argv) {
    int scale = argc == 3 ? std::atoi(argv[2]) : 0;
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: lucidawn-make-icon OUT.png SCALE (1-8)\n");
        return 64;
    }
    lucidawn_reset();
    console_init();
    show_title_screen();
    VgaText text = vga_text_of_pc();
    text.cursor_start |= CURSOR_OFF_BIT;
    ScreenPicture screen = vga_raster(text);
    ScreenPicture icon;
    icon.width_px = icon.height_px = ICON_SIZE_PX * scale;
    icon.rgb.resize(static_cast<size_t>(icon.width_px) * icon.height_px * 3);
    for (int y = 0; y < icon.height_px; y++) {
        for (int x = 0; x < icon.width_px; x++) {
            size_t from = (static_cast<size_t>(ICON_TOP_PX + y / scale) * screen.width_px +
                           ICON_LEFT_PX + x / scale) *
                          3;
            size_t to = (static_cast<size_t>(y) * icon.width_px + x) * 3;
            for (int c = 0; c < 3; c++)
                icon.rgb[to + c] = screen.rgb[from + c];
        }
    }
    std::string error;
    if (!write_picture_png(icon, argv[1], &error)) {
        std::fprintf(stderr, "lucidawn-make-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
