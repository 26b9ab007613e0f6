/*
 * Builds the place view for the editions from the shell's whereabouts, the shared menu cursor and
 * the two title counts. Inside the article and picture viewers, the entry comes from whereabouts,
 * and the position and its last value come from the viewer's state.
 */
#include "shell/whereabouts.h"

#include "articles/title_index.h"
#include "articles/viewer_state.h"
#include "gallery/picture_viewer.h"
#include "platform/frontend.h"
#include "shell/menu_cursor.h"

#include <algorithm>

Whereabouts whereabouts;

PlaceView lucidawn_place_view() {
    PlaceView view;
    view.screen = whereabouts.screen;
    view.entry = menu_cursor.selected;
    view.articles = count_titles(article_index);
    view.pictures = count_titles(picture_index);
    if (view.screen == PlaceScreen::ARTICLE) {
        // The page pass keeps top_line in range before the viewer reads a key.
        const ArticleViewer& v = article_viewer;
        view.entry = whereabouts.entry;
        view.position = v.top_line + 1;
        // Positions count from 1. The max keeps the last position at 1 for an article no longer
        // than LAST_TOP_MARGIN lines.
        view.last_position = std::max(v.line_count - LAST_TOP_MARGIN, 0) + 1;
    } else if (view.screen == PlaceScreen::PICTURE) {
        view.entry = whereabouts.entry;
        view.position = picture_viewer.top_row;
        view.last_position = last_top_row();
    }
    return view;
}
