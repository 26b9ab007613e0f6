// For tests that run a screen in-process: the current directory switched to a
// fixture directory for a scope, and the headless trace captured in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Makes dir the current directory until the end of the scope.
struct ScopedDirectory {
    explicit ScopedDirectory(const std::string& dir);
    ~ScopedDirectory();
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;
    std::string previous;
};

// Starts recording trace events (after reset_machine, which drops a trace).
void start_trace_capture();
// The events recorded so far that begin with prefix, without their time and
// without the prefix.
std::vector<std::string> captured_trace(std::string_view prefix);
