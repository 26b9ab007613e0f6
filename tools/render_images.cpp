// lucidawn-render-images DIR: draws each built-in image alone on a fresh
// screen with the VGA's default palette and saves it as DIR/NAME.png, so that
// the art can be looked at without running the reader.
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/vga/screen_png.h"
#include "screen/builtin_screens.h"
#include "screen/console.h"

#include <cstdio>
#include <string>

namespace {

struct ImageShow {
    const char* file_name;
    void (*show)();
};

constexpr ImageShow IMAGE_SHOWS[] = {
    {"title.png", show_title_screen},           {"main_menu.png", show_main_menu_screen},
    {"tune_menu.png", show_tune_menu_screen},   {"closing.png", show_closing_screen},
    {"viewer_header.png", write_viewer_header},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lucidawn-render-images DIR\n");
        return 64;
    }
    for (const ImageShow& image : IMAGE_SHOWS) {
        lucidawn_reset();
        console_init();
        image.show();
        pc.cursor_start |= CURSOR_OFF_BIT; // the art alone, with no cursor over it
        std::string path = std::string(argv[1]) + "/" + image.file_name;
        std::string error;
        if (!write_screen_png(path, &error)) {
            std::fprintf(stderr, "lucidawn-render-images: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
