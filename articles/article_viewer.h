// The scrolling article viewer.
#pragma once

#include <cstdint>
#include <string_view>

// Finds the article whose index title is title in file_name and shows it until
// the reader leaves; leaves the screen faded out.
void view_article(std::string_view title, const char* file_name);

// --- the steps view_article is made of -------------------------------------

struct ViewerKey {
    uint8_t byte = 0;
    bool extended = false; // the second byte of an extended key
};

// Everything before the first page pass: the article read, the header drawn,
// the text window set.
void open_article_view(std::string_view title, const char* file_name);
// After the exit key: faded out, lines emptied, screen cleared.
void close_article_view();
ViewerKey read_viewer_key();
// One page pass: draws the page, reads a key and acts on it. True when the key
// ends the viewer.
bool run_page_pass();
void act_on_page_key(uint8_t key);
bool is_exit_key(ViewerKey key);
