// The window's pixels: the VGA raster in an SDL texture, scaled by an integer
// factor with nearest-neighbour sampling and centred on black; on a display
// too small for 1x, scaled down to fit by an area average. The raster is
// drawn again only when the screen, the DAC, the cursor or a visible blink
// phase changed; a window that was only exposed or resized gets the texture
// copied out again.
#include "platform/printable.h"
#include "platform/window/window.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_resample.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t VGA_FRAME_NS = 1'000'000'000 / VGA_FRAMES_PER_SECOND;

// The texture that holds the picture at rect's size when it is smaller than
// the raster, made again when the size or the raster changed; null when it
// cannot be had (the raster is then scaled by the renderer).
SDL_Texture* shrunk_texture(const WindowRect& rect) {
    if (window.shrunk == nullptr || window.shrunk_width != rect.width ||
        window.shrunk_height != rect.height) {
        if (window.shrunk != nullptr) SDL_DestroyTexture(window.shrunk);
        window.shrunk = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB24,
                                          SDL_TEXTUREACCESS_STREAMING, rect.width, rect.height);
        if (window.shrunk == nullptr) return nullptr;
        window.shrunk_width = rect.width;
        window.shrunk_height = rect.height;
        window.shrunk_frame = window.frames_drawn - 1;
    }
    if (window.shrunk_frame != window.frames_drawn) {
        resample_rgb(window.rgb.data(), VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX,
                     &window.shrunk_rgb, rect.width, rect.height);
        SDL_UpdateTexture(window.shrunk, nullptr, window.shrunk_rgb.data(), rect.width * 3);
        window.shrunk_frame = window.frames_drawn;
    }
    return window.shrunk;
}

void render() {
    WindowRect rect =
        window_picture_rect(window.output_width, window.output_height, window.crt_aspect);
    SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_Texture* picture = window.texture;
    if (window_picture_shrunk(rect)) {
        SDL_Texture* shrunk = shrunk_texture(rect);
        if (shrunk != nullptr) picture = shrunk;
    }
    SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(window.renderer);
    SDL_RenderCopy(window.renderer, picture, nullptr, &target);
    SDL_RenderPresent(window.renderer);
}

[[noreturn]] void no_window(const char* what) {
    // SDL's reason may repeat a name from the environment (SDL_VIDEODRIVER).
    std::fprintf(stderr, "lucidawn: cannot open a window on the display (%s: %s)\n", what,
                 printable(SDL_GetError()).c_str());
    std::exit(1);
}

} // namespace

void window_open(bool crt_aspect) {
    window.crt_aspect = crt_aspect;
    // The desktop matches the window to lucidawn.desktop (and its icon) by
    // this class; the sound server shows the name.
    setenv("SDL_VIDEO_X11_WMCLASS", "lucidawn", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "lucidawn", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "lucidawn");
    // Signals are the frontend's own (window_block_exit_signals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A reader's window: leave the desktop's compositor on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the desktop's own display: SDL would otherwise fall back to the
    // console's framebuffer, and a display library that is tried needlessly
    // prints on standard error.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool has_x11 = x11 != nullptr && *x11 != '\0';
    bool has_wayland = wayland != nullptr && *wayland != '\0';
    if (!has_x11 && !has_wayland) {
        std::fprintf(stderr, "lucidawn: cannot open a window: no display (DISPLAY and "
                             "WAYLAND_DISPLAY are not set)\n");
        std::exit(1);
    }
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 && has_wayland ? "x11,wayland"
                                          : has_x11              ? "x11"
                                                                 : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) no_window("video");
    SDL_Rect usable{0, 0, VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The whole picture on the display: on one smaller than 720x400, scaled down.
    WindowRect size = window_fitted_size(usable.w, usable.h, crt_aspect);
    if (size.width < 1 || size.height < 1) size = window_picture_size(1, crt_aspect);
    // Hidden until the renderer stands: making one may replace the window
    // (SDL gives it an OpenGL surface, or takes it back when that fails), and
    // a window shown meanwhile flashes on the desktop and is gone.
    window.window =
        SDL_CreateWindow("lucidawn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window.window == nullptr) no_window("window");
    // Made smaller by hand, the window scales the picture down too; not below
    // a quarter of 1x (or of what it started at), where no glyph can be read.
    WindowRect one = window_picture_size(1, crt_aspect);
    SDL_SetWindowMinimumSize(window.window, std::min(one.width / 4, size.width),
                             std::min(one.height / 4, size.height));
    window.renderer = SDL_CreateRenderer(window.window, -1, 0);
    if (window.renderer == nullptr) no_window("renderer");
    window.texture =
        SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                          VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX);
    if (window.texture == nullptr) no_window("texture");
    // Crisp pixels at every scale.
    SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);
    window.rgb.assign(vga_raster_bytes(SCREEN_ROWS), 0);
    SDL_ShowWindow(window.window);
    window_resized();
}

void window_show(int64_t now_ns) {
    if (window.renderer == nullptr) return;
    VgaText text = vga_text_of_pc();
    VgaBlink blink = vga_visible_blink(text, static_cast<uint64_t>(now_ns / 1'000'000));
    window.frame_pending = !vga_drawn_same(window.shown, text, blink);
    // As the adapter, at most one frame each 70th of a second: what changed
    // meanwhile shows together in the next one.
    if (window.frame_pending && now_ns >= window.next_frame_ns) {
        vga_raster_draw(text, blink, window.rgb.data());
        SDL_UpdateTexture(window.texture, nullptr, window.rgb.data(), VGA_SCREEN_WIDTH_PX * 3);
        vga_drawn_remember(&window.shown, text, blink);
        window.frames_drawn++;
        window.frame_pending = false;
        window.next_frame_ns = now_ns + VGA_FRAME_NS;
        window.needs_render = true;
    }
    if (window.needs_render) {
        render();
        window.needs_render = false;
    }
}

int64_t window_next_wake_ns(int64_t now_ns) {
    if (window.frame_pending) return window.next_frame_ns;
    int64_t ms =
        vga_next_visible_change_ms(vga_text_of_pc(), static_cast<uint64_t>(now_ns / 1'000'000));
    return ms < 0 ? -1 : ms * 1'000'000;
}

void window_resized() {
    // Asked once here, not for every frame: the X server answers it in a round trip.
    SDL_GetRendererOutputSize(window.renderer, &window.output_width, &window.output_height);
    window.needs_render = true;
}

void window_toggle_fullscreen() {
    window.fullscreen = !window.fullscreen;
    SDL_SetWindowFullscreen(window.window, window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window.needs_render = true;
}

void window_close() {
    if (window.shrunk != nullptr) SDL_DestroyTexture(window.shrunk);
    window.shrunk = nullptr;
    if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
    if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
    if (window.window != nullptr) SDL_DestroyWindow(window.window);
    window.texture = nullptr;
    window.renderer = nullptr;
    window.window = nullptr;
}
