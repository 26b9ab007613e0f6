// The window's pixels: the VGA raster in an SDL texture, scaled by an integer
// factor with nearest-neighbour sampling and centred on black. The raster is
// drawn again only when the screen, the DAC, the cursor or a visible blink
// phase changed; a window that was only exposed or resized gets the texture
// copied out again.
#include "platform/window.h"
#include "platform/window_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool cursor_shown(const VgaText& text) {
    return (text.cursor_start & CURSOR_OFF_BIT) == 0 && text.cursor_column >= 1 &&
           text.cursor_column <= SCREEN_COLUMNS && text.cursor_row >= 1 &&
           text.cursor_row <= text.row_count;
}

// The blink phases that change what the raster draws now: a phase nothing
// on the screen shows counts as lit, so that it never causes a redraw.
VgaBlink visible_blink(const VgaText& text, uint64_t now_ms) {
    VgaBlink blink = vga_blink_at_ms(now_ms);
    if (!vga_text_blinks(text)) blink.characters_lit = true;
    if (!cursor_shown(text)) blink.cursor_lit = true;
    return blink;
}

bool same_as_shown(const WindowShown& shown, const VgaBlink& blink) {
    return shown.valid && std::memcmp(shown.screen, pc.screen, SCREEN_BYTES) == 0 &&
           std::memcmp(shown.dac, pc.dac, DAC_BYTES) == 0 &&
           shown.cursor_start == pc.cursor_start && shown.cursor_column == pc.cursor_column &&
           shown.cursor_row == pc.cursor_row &&
           shown.blink.characters_lit == blink.characters_lit &&
           shown.blink.cursor_lit == blink.cursor_lit;
}

void remember_shown(WindowShown& shown, const VgaBlink& blink) {
    shown.valid = true;
    std::memcpy(shown.screen, pc.screen, SCREEN_BYTES);
    std::memcpy(shown.dac, pc.dac, DAC_BYTES);
    shown.cursor_start = pc.cursor_start;
    shown.cursor_column = pc.cursor_column;
    shown.cursor_row = pc.cursor_row;
    shown.blink = blink;
}

void render() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(window.renderer, &width, &height);
    WindowRect rect = window_picture_rect(width, height, window.crt_aspect);
    SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(window.renderer);
    SDL_RenderCopy(window.renderer, window.texture, nullptr, &target);
    SDL_RenderPresent(window.renderer);
}

[[noreturn]] void no_window(const char* what) {
    std::fprintf(stderr,
                 "lucidawn: cannot open a window (%s: %s); is DISPLAY or WAYLAND_DISPLAY set?\n",
                 what, SDL_GetError());
    std::exit(1);
}

} // namespace

void window_open(bool crt_aspect) {
    window.crt_aspect = crt_aspect;
    // Signals are the frontend's own (window_block_exit_signals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A reader's window: leave the desktop's compositor on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) no_window("video");
    SDL_Rect usable{0, 0, VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX};
    SDL_GetDisplayUsableBounds(0, &usable);
    WindowRect size =
        window_picture_size(window_fitting_scale(usable.w, usable.h, crt_aspect), crt_aspect);
    window.window = SDL_CreateWindow("lucidawn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (window.window == nullptr) no_window("window");
    WindowRect smallest = window_picture_size(1, crt_aspect);
    SDL_SetWindowMinimumSize(window.window, smallest.width, smallest.height);
    window.renderer = SDL_CreateRenderer(window.window, -1, 0);
    if (window.renderer == nullptr) no_window("renderer");
    window.texture =
        SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                          VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX);
    if (window.texture == nullptr) no_window("texture");
    // Crisp pixels at every scale.
    SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);
    window.rgb.assign(vga_raster_bytes(SCREEN_ROWS), 0);
    window.needs_render = true;
}

void window_show(uint64_t now_ms) {
    if (window.renderer == nullptr) return;
    VgaText text = vga_text_of_pc();
    VgaBlink blink = visible_blink(text, now_ms);
    if (!same_as_shown(window.shown, blink)) {
        vga_raster_draw(text, blink, window.rgb.data());
        SDL_UpdateTexture(window.texture, nullptr, window.rgb.data(), VGA_SCREEN_WIDTH_PX * 3);
        remember_shown(window.shown, blink);
        window.frames_drawn++;
        window.needs_render = true;
    }
    if (window.needs_render) {
        render();
        window.needs_render = false;
    }
}

int64_t window_next_blink_ms(uint64_t now_ms) {
    VgaText text = vga_text_of_pc();
    if (!vga_text_blinks(text) && !cursor_shown(text)) return -1;
    return static_cast<int64_t>(vga_next_blink_change_ms(now_ms));
}

void window_toggle_fullscreen() {
    window.fullscreen = !window.fullscreen;
    SDL_SetWindowFullscreen(window.window, window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window.needs_render = true;
}

void window_close() {
    if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
    if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
    if (window.window != nullptr) SDL_DestroyWindow(window.window);
    window.texture = nullptr;
    window.renderer = nullptr;
    window.window = nullptr;
}
