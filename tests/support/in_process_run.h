// For tests that run a screen in-process: the current directory switched to a
// fixture directory for a scope, and the headless trace captured in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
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

// A plain record to carry back from a child run.
struct MemoryBlock {
    void* address;
    size_t bytes;
};
template <typename T> MemoryBlock block_of(T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {&record, sizeof record};
}

// Runs run() in a child process until its scripted keys run out (the headless
// frontend then ends the run), and copies the child's emulated PC and console,
// and the extras, back into this process.
void run_until_keys_run_out(void (*run)(), const std::vector<MemoryBlock>& extras = {});
