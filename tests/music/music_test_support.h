// A fixture for running the tune menu and the sound kit in this process, in
// a directory of its own, on the headless machine.
#pragma once

#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

class MusicRunTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh machine, palette, menu and kit, with keys queued and the trace on.
    void start(std::string_view keys);
    std::string trace();
    // The sound-kit lines of the trace, in order.
    std::vector<std::string> kit_calls();
    // Runs the menu in a child process until the program ends or waits for a
    // key the script does not have, then reads the dump it left.
    void run_menu_to_end(int expected_exit_code = 0);
    std::string dump_row(int row) const { return dump_rows.at(static_cast<size_t>(row - 1)); }
    std::string dump_attrs(int row) const {
        return dump_attrs_rows.at(static_cast<size_t>(row - 1));
    }
    std::string dump_field(std::string_view name) const { return ::dump_field(dump, name); }

    std::string dir;
    std::string saved_dir;
    std::string dump;
    std::vector<std::string> dump_rows;
    std::vector<std::string> dump_attrs_rows;
};
