// A fixture for running the tune menu and the sound kit in this process, in
// a directory of its own, on the headless machine.
#pragma once

#include "tests/support/in_process_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MusicRunTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh machine with keys queued, the palette captured and the trace on.
    void start(std::string_view keys);
    // The sound-kit events of the trace, in order.
    std::vector<std::string> kit_calls();
    // Runs the menu in a child process until the program ends or waits for a
    // key the script does not have, then reads the dump it left.
    void run_menu_to_end(int expected_exit_code = 0);
    // The run ended on "MIDAS Error: " and message alone on a fresh screen,
    // with the kit closed and exit code 0.
    void expect_kit_failure(std::string_view message);
    std::string dump_row(int row) const { return dump_rows.at(static_cast<size_t>(row - 1)); }
    std::string dump_attrs(int row) const {
        return dump_attrs_rows.at(static_cast<size_t>(row - 1));
    }
    std::string dump_field(std::string_view name) const { return ::dump_field(dump, name); }

    std::string dir;
    std::optional<ScopedDirectory> in_dir;
    std::string dump;
    std::vector<std::string> dump_rows;
    std::vector<std::string> dump_attrs_rows;
};
