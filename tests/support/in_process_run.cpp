#include "tests/support/in_process_run.h"

#include "platform/headless.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

ScopedDirectory::ScopedDirectory(const std::string& dir) : previous(fs::current_path().string()) {
    fs::current_path(dir);
}

ScopedDirectory::~ScopedDirectory() {
    fs::current_path(previous);
}

void start_trace_capture() {
    if (headless.trace != nullptr) std::fclose(headless.trace);
    headless.trace = std::tmpfile();
    ASSERT_NE(headless.trace, nullptr);
}

std::vector<std::string> captured_trace(std::string_view prefix) {
    std::vector<std::string> events;
    if (headless.trace == nullptr) return events;
    std::fflush(headless.trace);
    std::rewind(headless.trace);
    char line[512];
    while (std::fgets(line, sizeof line, headless.trace) != nullptr) {
        std::string_view text(line);
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        size_t blank = text.find(' '); // after the virtual time
        if (blank == std::string_view::npos) continue;
        text.remove_prefix(blank + 1);
        if (text.substr(0, prefix.size()) == prefix)
            events.emplace_back(text.substr(prefix.size()));
    }
    std::fseek(headless.trace, 0, SEEK_END);
    return events;
}
