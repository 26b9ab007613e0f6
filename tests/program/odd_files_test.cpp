// Data files that are no regular files: a FIFO would block the reader for good
// and /dev/zero would never end. Each is refused at once, through the reports
// the reader has for a file it cannot open.
#include "tests/program/magazine_run.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct OddFile {
    const char* kind;
    void (*make)(const std::string& path);
};

const OddFile ODD_FILES[] = {
    {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"dev_zero",
     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
};

// Long enough for a loaded machine; a reader that blocks or spins is killed.
constexpr int RUN_LIMIT_S = 60;

class OddDataFile : public testing::TestWithParam<OddFile> {
  protected:
    std::string dir_with(const char* file_name) {
        std::string dir = make_magazine_dir(GetParam().kind);
        std::filesystem::remove(dir + "/" + file_name);
        GetParam().make(dir + "/" + file_name);
        return dir;
    }
};

TEST_P(OddDataFile, AsTheArticlesIsAccessDenied) {
    HeadlessRun run = run_headless(dir_with("ARTICLE.DAT"), "", {}, RUN_LIMIT_S);
    EXPECT_EQ(run.exit_code, 5);
    EXPECT_EQ(run.stdout_text.rfind("Runtime error 005 at ", 0), 0u) << run.stdout_text;
}

TEST_P(OddDataFile, AsThePicturesIsAccessDenied) {
    HeadlessRun run = run_headless(dir_with("PICS.DAT"), SILENCE_KEYS + "x", {}, RUN_LIMIT_S);
    EXPECT_EQ(run.exit_code, 5);
    EXPECT_EQ(run.stdout_text.rfind("Runtime error 005 at ", 0), 0u) << run.stdout_text;
}

TEST_P(OddDataFile, AsATuneCannotBeOpened) {
    HeadlessRun run = run_headless(dir_with("MUSIC_1.DAT"), "down enter", {}, RUN_LIMIT_S);
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.rows.size(), 25u) << run.stdout_text;
    EXPECT_EQ(run.rows[0].rfind("MIDAS Error: Unable to open file", 0), 0u) << run.rows[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddDataFile, testing::ValuesIn(ODD_FILES),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.kind);
                         });

} // namespace
