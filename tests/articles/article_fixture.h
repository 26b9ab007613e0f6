// Data files for the article tests, written into a fresh directory that is the
// current one while a test runs, with the viewer and the machine reset.
#pragma once

#include "tests/support/in_process_run.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ArticleRecord {
    std::string title;  // without its marker
    std::string byline; // without its marker; no byline line when empty
    std::vector<std::string> lines;
    bool end_line = true;
};

// The records as data-file bytes, every line ended by CR LF, a blank line
// between records.
std::string article_bytes(const std::vector<ArticleRecord>& records);
// "line 1", "line 2", ... "line count".
std::vector<std::string> numbered_lines(int count);
// How many file descriptors this process holds open now.
int open_descriptors();

class ArticleTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void write(const std::string& name, std::string_view bytes);
    // A fresh machine with the keys queued, the palette captured, no fades.
    void start(std::string_view keys);

    std::string dir;

  private:
    std::optional<ScopedDirectory> in_dir;
};
