/*
 * Reads and writes the place notation and finds the place that the program's reported view stands
 * at. parse_place splits its text at slashes with take_part, checks the kind's name and the slash
 * count, then reads the numbers with parse_number; place_text writes a Place back, and
 * place_of_view builds one from a PlaceView. Neither form writes a position of 1, so
 * "article/3/line/1" and "article/3" parse to the same Place and both print as "article/3".
 */
#include "platform/place.h"

namespace {

// Nine digits keep a number at most 999999999, which an int holds, so the loop in parse_number
// cannot overflow.
constexpr size_t MAX_DIGITS = 9;

// Takes the text up to the next slash (or the end) off *rest.
std::string_view take_part(std::string_view* rest) {
    // With no slash the whole rest is the part and rest becomes empty: "3/line/20" gives "3" and
    // leaves "line/20".
    size_t slash = rest->find('/');
    std::string_view part = rest->substr(0, slash);
    *rest = slash == std::string_view::npos ? std::string_view() : rest->substr(slash + 1);
    return part;
}

bool parse_number(std::string_view digits, int* value) {
    if (digits.empty() || digits.size() > MAX_DIGITS) return false;
    int v = 0;
    for (char c : digits) {
        // Leading zeros and 0 itself pass: "007" gives 7 and "0" gives 0; whether the entry exists
        // is checked later.
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

} // namespace

bool parse_place(std::string_view text, Place* place) {
    // Unused parts of the result stay 0, so that equal places compare equal.
    Place p;
    std::string_view rest = text;
    bool more = !rest.empty();
    std::string_view name = take_part(&rest);
    if (name == "main" || name == "articles" || name == "gallery") {
        if (text.size() != name.size()) return false; // nothing may follow, not even "/"
        p.kind = name == "main"       ? PlaceKind::MAIN
                 : name == "articles" ? PlaceKind::ARTICLES
                                      : PlaceKind::GALLERY;
        *place = p;
        return true;
    }
    if (!more || (name != "article" && name != "picture")) return false;
    p.kind = name == "article" ? PlaceKind::ARTICLE : PlaceKind::PICTURE;
    p.position = 1;
    bool has_position = false;
    {
        size_t slashes = 0;
        for (char c : text)
            slashes += c == '/';
        // One slash is "article/N" and three are "article/N/line/L"; two, as in "article/3/" or
        // "article/3/line", are refused.
        if (slashes != 1 && slashes != 3) return false;
        has_position = slashes == 3;
    }
    if (!parse_number(take_part(&rest), &p.entry)) return false;
    if (has_position) {
        std::string_view word = take_part(&rest);
        if (word != (p.kind == PlaceKind::ARTICLE ? "line" : "row")) return false;
        // The rest after the word is the position, so an empty rest, as in "picture/2/row/", fails
        // here.
        if (!parse_number(rest, &p.position)) return false;
    }
    *place = p;
    return true;
}

std::string place_text(const Place& place) {
    switch (place.kind) {
        case PlaceKind::MAIN: return "main";
        case PlaceKind::ARTICLES: return "articles";
        case PlaceKind::GALLERY: return "gallery";
        case PlaceKind::ARTICLE:
        case PlaceKind::PICTURE: {
            bool article = place.kind == PlaceKind::ARTICLE;
            std::string text = (article ? "article/" : "picture/") + std::to_string(place.entry);
            if (place.position > 1)
                text += (article ? "/line/" : "/row/") + std::to_string(place.position);
            return text;
        }
        case PlaceKind::NONE: break;
    }
    return "";
}

Place place_of_view(const PlaceView& view) {
    Place place;
    switch (view.screen) {
        case PlaceScreen::MAIN_MENU: place.kind = PlaceKind::MAIN; break;
        case PlaceScreen::ARTICLES: place.kind = PlaceKind::ARTICLES; break;
        case PlaceScreen::GALLERY: place.kind = PlaceKind::GALLERY; break;
        case PlaceScreen::ARTICLE:
        case PlaceScreen::PICTURE:
            place.kind =
                view.screen == PlaceScreen::ARTICLE ? PlaceKind::ARTICLE : PlaceKind::PICTURE;
            place.entry = view.entry;
            place.position = view.position;
            break;
        // STARTING, TUNE_MENU, TITLE and CLOSING leave kind NONE with entry and position 0.
        default: break;
    }
    return place;
}

bool parse_tune_choice(std::string_view text, TuneChoice* tune) {
    if (text == "1") {
        *tune = TuneChoice::FIRST;
    } else if (text == "2") {
        *tune = TuneChoice::SECOND;
    } else if (text == "silence") {
        *tune = TuneChoice::SILENCE;
    } else {
        return false;
    }
    return true;
}
