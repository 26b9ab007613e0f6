// Ctrl-C acts at once even while the reader is busy reading a huge file.
#include "tests/e2e/e2e_issue.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Bytes the process has read so far, from /proc/PID/io.
long long bytes_read(int pid) {
    std::string io = read_file("/proc/" + std::to_string(pid) + "/io");
    long long rchar = -1;
    std::sscanf(io.c_str(), "rchar: %lld", &rchar);
    return rchar;
}

TEST(HugeArticleFile, CtrlCEndsTheReaderWhileItReadsTheIndex) {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string dir = make_issue("huge", true);
    // 2 GB of zeros that take no room: one line, read to its end for the index.
    std::filesystem::resize_file(dir + "/ARTICLE.DAT", 2LL << 30);
    TmuxSession tmux;
    ASSERT_TRUE(
        tmux.start(wrapped_command("SDL_AUDIODRIVER=dummy " LUCIDAWN_TERMINAL_EXE " -v"), dir));
    ASSERT_TRUE(tmux.wait_for("silence")) << tmux.capture();
    int pid = tmux.program_pid();
    ASSERT_GT(pid, 0);
    tmux.send_keys("Down Down Down Enter");
    ASSERT_TRUE(tmux.wait_for("E L E C T R O N I C")) << tmux.capture();
    long long before = bytes_read(pid);
    tmux.send_keys("x");
    // Well into the index.
    bool reading = false;
    for (int waited = 0; waited < 20000 && !reading; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reading = bytes_read(pid) > before + (16 << 20);
    }
    ASSERT_TRUE(reading) << "the index is not being read";

    auto start = std::chrono::steady_clock::now();
    tmux.send_keys("C-c");
    ASSERT_TRUE(tmux.wait_for("EXIT=", 60000)) << tmux.capture();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
    std::printf("Ctrl-C to the shell's prompt: %lld ms\n", static_cast<long long>(took));
    RecordProperty("ctrl_c_ms", static_cast<int>(took));
    EXPECT_NE(tmux.capture().find("EXIT=130"), std::string::npos) << tmux.capture();
    // Within a second on a quiet machine; generous for a loaded one.
    EXPECT_LT(took, 3000);
}

} // namespace
