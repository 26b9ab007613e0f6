// A 250-line article of varied prose with colour codes, for the viewer
// benchmarks.
#pragma once

#include <filesystem>

// Writes ARTICLE.DAT holding the article " story" into a fresh directory and
// makes that directory the current one; returns it.
std::filesystem::path enter_long_article_issue();
// Leaves and removes the directory.
void leave_long_article_issue(const std::filesystem::path& dir);
