// The web frontend: presents the emulated PC on the page's canvas and feeds it
// the page's keys. Nothing is drawn while nothing changes; every wait hands
// the browser its event loop back.
#include "platform/audio_out.h"
#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/host_clock.h"
#include "platform/pc.h"
#include "platform/place_way.h"
#include "platform/screen_text.h"
#include "platform/vga/vga_changes.h"
#include "platform/web/web.h"
#include "platform/web/web_imports.h"

#include <cstring>

WebPage web_page;

namespace {

// A browser may hold a timer back by several frames (a busy machine, a
// collection), far more than a terminal's sleep overshoots: a pause that late
// still continues the previous one, and a fade catches up on its next steps.
constexpr int64_t BROWSER_PAUSE_CHAIN_SLACK_NS = 250'000'000;

VgaBlink blink_now(const VgaText& text) {
    return web_page.blink_enabled ? vga_visible_blink(text, frontend_now_ms()) : VgaBlink{};
}

void take_keys() {
    for (int key = web_take_key(); key != WEB_NO_KEY; key = web_take_key()) {
        int value = key & WEB_KEY_VALUE_MASK;
        switch (key & WEB_KEY_KIND_MASK) {
            case WEB_KEY_EXTENDED: pc_push_extended_key(static_cast<uint8_t>(value)); break;
            case WEB_KEY_BYTE: pc_push_key_byte(static_cast<uint8_t>(value)); break;
            case WEB_KEY_CHARACTER: {
                int byte = cp437_from_unicode(static_cast<char32_t>(value));
                if (byte > 0) pc_push_key_byte(static_cast<uint8_t>(byte));
                break;
            }
            default: break;
        }
    }
}

// The screen has settled (the program waits for a key, or has ended): its
// text goes to the page's live region, once per change: rows of Unicode,
// line characters and shades as blanks, trailing blanks dropped.
void publish_screen_text() {
    ScreenTextForm form;
    form.pictures_as_blanks = true;
    form.end_last_line = false;
    std::string text = screen_text(pc.screen, form);
    if (text == web_page.published_text) return;
    web_page.published_text = text;
    web_screen_text(text.data(), text.size());
}

// Where the reader stands, for the page's address, once per change.
void publish_place() {
    std::string place = place_text(place_of_view(lucidawn_place_view()));
    if (place == web_page.published_place) return;
    web_page.published_place = place;
    web_place(place.data(), place.size());
}

// The address named another place (Back, Forward, an edited fragment): the
// way there starts from here. A place the page cannot name is ignored.
void take_goto() {
    char text[64];
    int length = web_take_goto(text, sizeof text);
    Place place;
    if (length <= 0 || !parse_place(std::string_view(text, static_cast<size_t>(length)), &place))
        return;
    if (place == place_of_view(lucidawn_place_view())) return;
    way_begin(place, TuneChoice::NONE);
}

// Milliseconds until the next blink phase, or -1 when nothing blinks.
double blink_timeout_ms() {
    if (!web_page.blink_enabled) return -1;
    uint64_t now = frontend_now_ms();
    int64_t next = vga_next_visible_change_ms(vga_text_of_pc(), now);
    return next < 0 ? -1 : static_cast<double>(next - static_cast<int64_t>(now));
}

} // namespace

void frontend_reset() {
    web_page = WebPage{};
}

void web_start() {
    web_page = WebPage{};
    web_page.blink_enabled = web_blink_enabled() != 0;
    web_page.epoch_ns = monotonic_ns();
    web_page.raster.resize(vga_raster_bytes(SCREEN_ROWS));
}

void frontend_present() {
    VgaText text = vga_text_of_pc();
    VgaBlink blink = blink_now(text);
    // The page keeps what the host showed before; scrolls need no mirroring.
    pc.screen_replaced = false;
    pc.pending_scroll_top = pc.pending_scroll_bottom = pc.pending_scroll_lines = 0;
    if (vga_drawn_same(web_page.drawn, text, blink)) return;
    WebPage& w = web_page;
    bool palette_changed = w.drawn.valid && std::memcmp(w.drawn.dac, text.dac, DAC_BYTES) != 0;
    vga_drawn_remember(&w.drawn, text, blink);
    pc.dac_changed = false;
    vga_raster_draw(text, blink, w.raster.data());
    web_draw(w.raster.data(), VGA_SCREEN_WIDTH_PX, VGA_SCREEN_HEIGHT_PX, palette_changed ? 1 : 0,
             blink.characters_lit ? 1 : 0);
}

void frontend_wait_for_key() {
    take_keys();
    publish_screen_text();
    publish_place();
    while (pc.keys.count == 0) {
        web_wait(blink_timeout_ms(), 1);
        take_goto();
        if (way_is_virtual()) return; // the way types the keys now
        take_keys();
        frontend_present();
    }
}

void frontend_poll_keys() {
    take_keys();
}

void frontend_pause_ms(uint32_t ms) {
    int64_t deadline =
        next_pause_deadline_ns(&web_page.pause_deadline_ns, ms, BROWSER_PAUSE_CHAIN_SLACK_NS);
    // Each wait gives the browser its turn to show the frame.
    for (int64_t now = monotonic_ns(); now < deadline; now = monotonic_ns()) {
        web_wait(static_cast<double>(deadline - now) / 1e6, 0);
        take_keys();
        frontend_present();
    }
}

uint64_t frontend_now_ms() {
    return static_cast<uint64_t>((monotonic_ns() - web_page.epoch_ns) / 1'000'000);
}

void frontend_beep() {}

void frontend_trace(std::string_view) {}

void frontend_write_stdout(std::string_view text) {
    web_write_stdout(text.data(), text.size());
}

void frontend_fetch_file(const char* name) {
    web_fetch_file(name, std::strlen(name));
}

void frontend_notice(std::string_view text) {
    web_notice(text.data(), text.size());
}

void frontend_exit(int code) {
    frontend_present();
    audio_shutdown();
    publish_screen_text();
    web_exit(code);
    __builtin_unreachable();
}
