#include "platform/place_way.h"

#include "platform/audio_out.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/pc_keys.h"

#include <algorithm>

PlaceWay place_way;

namespace {

// The main menu's items.
constexpr int MENU_INTRODUCTION = 1;
constexpr int MENU_ARTICLES = 2;
constexpr int MENU_GALLERY = 3;

constexpr int ARTICLE_PAGE_LINES = 12; // PgDn and PgUp in an article
constexpr int PICTURE_PAGE_ROWS = 15;  // and in a picture

WayStep key_step(uint8_t byte) {
    WayStep step;
    step.kind = WayStep::KEY;
    step.bytes[0] = byte;
    step.byte_count = 1;
    return step;
}

WayStep extended_step(uint8_t scan_code) {
    WayStep step;
    step.kind = WayStep::KEY;
    step.bytes[0] = 0;
    step.bytes[1] = scan_code;
    step.byte_count = 2;
    return step;
}

WayStep arrived() {
    return WayStep{};
}

// Moves a selection one item towards the wanted one, or opens it.
WayStep select_step(int selected, int wanted) {
    if (selected == wanted) return key_step(KEY_ENTER);
    return extended_step(selected < wanted ? KEY_DOWN : KEY_UP);
}

// Scrolls a viewer towards the wanted position: a page at a time while a page
// or more is left, then a line or row at a time.
WayStep scroll_step(int position, int wanted, int page) {
    if (position == wanted) return arrived();
    if (wanted - position >= page) return extended_step(KEY_PGDN);
    if (wanted > position) return extended_step(KEY_DOWN);
    if (position - wanted >= page) return extended_step(KEY_PGUP);
    return extended_step(KEY_UP);
}

std::string entry_name(PlaceKind kind) {
    return kind == PlaceKind::ARTICLE ? "article " : "picture ";
}

// A target past the issue's measures becomes the nearest place that exists.
void keep_target_in_issue(const PlaceView& view, Place* target, std::string* notice) {
    // The first place missing is named; arriving adds where the way went.
    auto moved = [&](const std::string& missing) {
        if (notice->empty()) *notice = "no " + missing + " in this issue";
    };
    bool indexes_loaded = view.screen >= PlaceScreen::MAIN_MENU;
    if (target->kind == PlaceKind::ARTICLE && indexes_loaded) {
        int last = std::max(view.articles, 1); // the introduction opens even when missing
        int entry = std::clamp(target->entry, 1, last);
        if (entry != target->entry) {
            std::string missing = entry_name(target->kind) + std::to_string(target->entry);
            target->entry = entry;
            target->position = 1;
            moved(missing);
        }
    }
    if (target->kind == PlaceKind::PICTURE && indexes_loaded) {
        if (view.pictures == 0) {
            std::string missing = "picture " + std::to_string(target->entry);
            *target = Place{PlaceKind::GALLERY, 0, 0};
            moved(missing);
        } else {
            int entry = std::clamp(target->entry, 1, view.pictures);
            if (entry != target->entry) {
                std::string missing = entry_name(target->kind) + std::to_string(target->entry);
                target->entry = entry;
                target->position = 1;
                moved(missing);
            }
        }
    }
    bool in_target = (target->kind == PlaceKind::ARTICLE && view.screen == PlaceScreen::ARTICLE) ||
                     (target->kind == PlaceKind::PICTURE && view.screen == PlaceScreen::PICTURE);
    if (in_target && view.entry == target->entry) {
        int wanted = target->position;
        int position = std::clamp(wanted, 1, std::max(view.last_position, 1));
        if (position != wanted) {
            bool article = target->kind == PlaceKind::ARTICLE;
            std::string missing = (article ? "line " : "row ") + std::to_string(wanted) + " in " +
                                  entry_name(target->kind) + std::to_string(target->entry);
            target->position = position;
            moved(missing);
        }
        target->position = position;
    }
}

int main_menu_item(const Place& target) {
    switch (target.kind) {
        case PlaceKind::ARTICLE: return target.entry <= 1 ? MENU_INTRODUCTION : MENU_ARTICLES;
        case PlaceKind::ARTICLES: return MENU_ARTICLES;
        case PlaceKind::GALLERY:
        case PlaceKind::PICTURE: return MENU_GALLERY;
        default: return 0;
    }
}

// In a list: the wanted entry of this list, or back to the main menu.
WayStep list_step(const PlaceView& view, const Place& target, PlaceKind list, PlaceKind entry) {
    if (target.kind == list) return arrived();
    bool here = target.kind == entry && (list == PlaceKind::GALLERY || target.entry >= 2);
    if (!here) return key_step(KEY_ESC);
    return select_step(view.entry, target.entry);
}

// In a viewer: scroll to the wanted position in the wanted entry, or leave it.
WayStep viewer_step(const PlaceView& view, const Place& target, PlaceKind kind, int page) {
    if (target.kind != kind || target.entry != view.entry) return key_step(KEY_ESC);
    return scroll_step(view.position, target.position, page);
}

} // namespace

WayStep way_next_step(const PlaceView& view, Place* target, TuneChoice tune, std::string* notice) {
    keep_target_in_issue(view, target, notice);
    switch (view.screen) {
        case PlaceScreen::TUNE_MENU: {
            // The menu's first key moves its selection unseen (from 0): the
            // choice k is k Downs, then Enter.
            if (tune == TuneChoice::NONE) {
                WayStep step;
                step.kind = WayStep::READER_CHOOSES;
                return step;
            }
            return select_step(view.entry, static_cast<int>(tune));
        }
        case PlaceScreen::TITLE:
            if (target->kind == PlaceKind::NONE) return arrived();
            return key_step(KEY_ENTER);
        case PlaceScreen::MAIN_MENU: {
            int item = main_menu_item(*target);
            if (item == 0) return arrived();
            // Down wraps around the four items; Up is never needed.
            return view.entry == item ? key_step(KEY_ENTER) : extended_step(KEY_DOWN);
        }
        case PlaceScreen::ARTICLES:
            return list_step(view, *target, PlaceKind::ARTICLES, PlaceKind::ARTICLE);
        case PlaceScreen::GALLERY:
            return list_step(view, *target, PlaceKind::GALLERY, PlaceKind::PICTURE);
        case PlaceScreen::ARTICLE:
            return viewer_step(view, *target, PlaceKind::ARTICLE, ARTICLE_PAGE_LINES);
        case PlaceScreen::PICTURE:
            return viewer_step(view, *target, PlaceKind::PICTURE, PICTURE_PAGE_ROWS);
        case PlaceScreen::STARTING:
        case PlaceScreen::CLOSING: break;
    }
    return arrived();
}

namespace {

void drop_buffered_keys() {
    pc.keys = KeyBuffer{};
}

// The host shows the whole screen afresh: what it showed before the way is gone.
void end_virtual_time() {
    pc.screen_replaced = true;
    pc.dac_changed = true;
    pc.pending_scroll_lines = -1;
}

void arrive() {
    place_way.phase = WayPhase::OFF;
    end_virtual_time();
    std::string place = place_text(place_of_view(lucidawn_place_view()));
    pc_trace("way arrived " + place);
    if (place_way.unheard_ms > 0) {
        pc_trace("way sound ahead " + std::to_string(place_way.unheard_ms) + " ms");
        audio_skip(static_cast<uint32_t>(place_way.unheard_ms));
        place_way.unheard_ms = 0;
    }
    if (!place_way.notice.empty())
        frontend_notice(place_way.notice + (place.empty() ? "" : ": went to " + place));
}

// After the reader's tune choice, the way goes on from the title screen; keys
// typed ahead meanwhile are dropped, so that none lands on the place.
void resume_after_reader() {
    if (place_way.phase != WayPhase::READER_CHOOSES) return;
    if (lucidawn_place_view().screen == PlaceScreen::TUNE_MENU) return;
    frontend_poll_keys();
    drop_buffered_keys();
    place_way.phase = WayPhase::VIRTUAL;
}

} // namespace

void way_begin(const Place& target, TuneChoice tune) {
    if (target.kind == PlaceKind::NONE && tune == TuneChoice::NONE) return;
    place_way.phase = WayPhase::VIRTUAL;
    place_way.target = target;
    place_way.tune = tune;
    place_way.notice.clear();
    place_way.keys_typed = 0;
    place_way.unheard_ms = 0;
    drop_buffered_keys();
}

bool way_is_virtual() {
    return place_way.phase == WayPhase::VIRTUAL;
}

bool way_take_key_wait() {
    resume_after_reader();
    if (place_way.phase != WayPhase::VIRTUAL) return false;
    PlaceWay& w = place_way;
    WayStep step = way_next_step(lucidawn_place_view(), &w.target, w.tune, &w.notice);
    if (step.kind == WayStep::KEY && w.keys_typed >= MAX_WAY_KEYS) {
        if (w.notice.empty()) w.notice = "the way to " + place_text(w.target) + " did not arrive";
        step.kind = WayStep::ARRIVED;
    }
    switch (step.kind) {
        case WayStep::KEY:
            w.keys_typed++;
            if (step.byte_count == 2)
                pc_push_extended_key(step.bytes[1]);
            else
                pc_push_key_byte(step.bytes[0]);
            return true;
        case WayStep::READER_CHOOSES:
            w.phase = WayPhase::READER_CHOOSES;
            end_virtual_time();
            return false;
        case WayStep::ARRIVED: arrive(); return false;
    }
    return false;
}

bool way_take_pause(uint32_t ms) {
    resume_after_reader();
    if (place_way.phase != WayPhase::VIRTUAL) return false;
    place_way.virtual_ms += ms;
    if (audio_out.device != 0) place_way.unheard_ms += ms;
    return true;
}
