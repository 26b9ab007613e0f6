// The article viewer's header (title, author, position, progress bar) and its
// help box.
#pragma once

#include <cstdint>

void draw_article_header();
void draw_position(int16_t top);
void draw_progress_bar(int16_t top);
// Draws the help box over the page; the viewer reads the key that closes it.
void show_viewer_help();
