/*
 * Runs screens of the emulated machine inside the test process and brings their results back.
 * Trace capture points the headless frontend's trace stream at an anonymous temporary file, which
 * captured_trace rewinds and filters. run_until_keys_run_out uses a gtest death test, so run()
 * executes in a child process. An exit handler in the child writes the raw bytes of pc, console
 * and the extra blocks to a file, and the parent reads them back in the same order.
 */
#include "tests/support/in_process_run.h"

#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <type_traits>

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
        // The time and its blank are dropped, then the prefix is compared: with prefix "sound",
        // the event "sound_open" is kept as "_open".
        text.remove_prefix(blank + 1);
        if (text.substr(0, prefix.size()) == prefix)
            events.emplace_back(text.substr(prefix.size()));
    }
    // Moves back to the end so that events written after this call are appended instead of
    // overwriting those already read.
    std::fseek(headless.trace, 0, SEEK_END);
    return events;
}

namespace {

// The snapshot copies these objects as raw bytes, which only means something for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<EmulatedPc> && std::is_trivially_copyable_v<Console>);

struct Snapshot {
    std::string path;
    std::vector<MemoryBlock> extras;
};
// Global because an atexit handler takes no arguments; it is filled before the child starts, so
// the child inherits it.
Snapshot snapshot;

void write_snapshot() {
    FILE* file = std::fopen(snapshot.path.c_str(), "wb");
    if (file == nullptr) return;
    // The write order here must match the read order in run_until_keys_run_out.
    std::fwrite(&pc, sizeof pc, 1, file);
    std::fwrite(&console, sizeof console, 1, file);
    for (const MemoryBlock& block : snapshot.extras)
        std::fwrite(block.address, block.bytes, 1, file);
    std::fclose(file);
}

} // namespace

void run_until_keys_run_out(void (*run)(), const std::vector<MemoryBlock>& extras) {
    snapshot.path = make_temp_dir("snapshot") + "/machine";
    snapshot.extras = extras;
    EXPECT_EXIT(
        {
            std::atexit(write_snapshot);
            run();
        },
        testing::ExitedWithCode(0), "");
    FILE* file = std::fopen(snapshot.path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << "the run left no snapshot";
    // A short or missing part leaves complete false, and the test fails at the end rather than at
    // this point.
    bool complete = std::fread(&pc, sizeof pc, 1, file) == 1 &&
                    std::fread(&console, sizeof console, 1, file) == 1;
    for (const MemoryBlock& block : extras)
        complete = complete && std::fread(block.address, block.bytes, 1, file) == 1;
    std::fclose(file);
    fs::remove(snapshot.path);
    EXPECT_TRUE(complete);
}
