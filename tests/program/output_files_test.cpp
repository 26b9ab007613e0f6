// The files lucidawn-headless writes (--dump, --png, --trace): a relative name
// is taken from the folder the command was started in, wherever the issue is
// read from, and a file that cannot be written ends the run with 73.
#include "tests/program/magazine_run.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing::HasSubstr;

// The three outputs of a run after the keys that reach the title screen.
struct Outputs {
    std::string dump, png, trace;
};

std::vector<std::string> output_args(const Outputs& names) {
    return {"--keys", SILENCE_KEYS, "--dump",  names.dump,
            "--png",  names.png,    "--trace", names.trace};
}

// Whether each file holds what its option writes.
void expect_outputs_at(const Outputs& paths) {
    std::string dump = read_file(paths.dump);
    EXPECT_EQ(dump_field(dump, "end"), "waiting for key") << paths.dump;
    EXPECT_EQ(read_file(paths.png).substr(0, 8), "\x89PNG\r\n\x1a\n") << paths.png;
    EXPECT_THAT(read_file(paths.trace), HasSubstr("open ARTICLE.DAT")) << paths.trace;
}

struct PathCase {
    const char* name;
    Outputs given;    // {} in a name stands for the absolute folder of the case
    Outputs expected; // relative to the starting folder, or absolute
};

std::string with_folder(std::string name, const std::string& folder) {
    size_t at = name.find("{}");
    if (at != std::string::npos) name.replace(at, 2, folder);
    return name;
}

TEST(OutputFiles, RelativeNamesAreTakenFromTheStartingFolderNotTheIssues) {
    std::string issue = make_magazine_dir("issue");
    std::string elsewhere = make_temp_dir("elsewhere");
    const PathCase cases[] = {
        {"relative", {"d.txt", "p.png", "t.txt"}, {"d.txt", "p.png", "t.txt"}},
        {"in a subfolder",
         {"sub/d.txt", "sub/p.png", "sub/t.txt"},
         {"sub/d.txt", "sub/p.png", "sub/t.txt"}},
        {"up and down", {"sub/../d2", "./sub/p2", "sub/./t2"}, {"d2", "sub/p2", "sub/t2"}},
        {"absolute", {"{}/d.txt", "{}/p.png", "{}/t.txt"}, {"{}/d.txt", "{}/p.png", "{}/t.txt"}},
    };
    // --issue as the headless edition's option, and as the reader's.
    for (bool after_dashes : {false, true}) {
        for (const PathCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (after_dashes ? ", -- --issue" : ""));
            std::string start = make_temp_dir("start");
            fs::create_directory(start + "/sub");
            Outputs given{with_folder(c.given.dump, elsewhere), with_folder(c.given.png, elsewhere),
                          with_folder(c.given.trace, elsewhere)};
            std::vector<std::string> args = output_args(given);
            if (!after_dashes) args.insert(args.end(), {"--issue", issue});
            args.push_back("--");
            if (after_dashes) args.insert(args.end(), {"--issue", issue});
            CommandRun run = run_command(start, LUCIDAWN_HEADLESS_EXE, args);
            EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
            EXPECT_EQ(run.stderr_text, "");
            auto expected = [&](const std::string& name) {
                std::string path = with_folder(name, elsewhere);
                return path[0] == '/' ? path : start + "/" + path;
            };
            expect_outputs_at(
                {expected(c.expected.dump), expected(c.expected.png), expected(c.expected.trace)});
            // Nothing was written into the issue's folder.
            std::vector<std::string> in_issue;
            for (const auto& entry : fs::directory_iterator(issue))
                in_issue.push_back(entry.path().filename().string());
            std::sort(in_issue.begin(), in_issue.end());
            EXPECT_EQ(in_issue, (std::vector<std::string>{"ARTICLE.DAT", "PICS.DAT"}));
        }
    }
}

struct FailureCase {
    const char* name;
    std::string path;   // of the one output that fails
    std::string reason; // after "cannot write PATH: "
    bool as_other_user; // as root: run as nobody, for whom the folder is closed
};

// What runs the headless edition: itself, or when the tests run as root,
// setpriv as the user nobody (for whom a folder with mode 0555 is closed).
std::vector<std::string> as_user(bool other_user, std::vector<std::string> args) {
    if (!other_user || geteuid() != 0) return args;
    std::vector<std::string> wrapped = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        LUCIDAWN_HEADLESS_EXE};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return wrapped;
}

TEST(OutputFiles, AFileThatCannotBeWrittenIsAnErrorWithExitCode73) {
    std::string issue = make_magazine_dir("issue");
    std::string start = make_temp_dir("start");
    write_file(start + "/plain", "a file, not a folder");
    fs::create_directory(start + "/closed");
    chmod((start + "/closed").c_str(), 0555);
    const FailureCase cases[] = {
        {"a folder that does not exist", "missing/out", "No such file or directory", false},
        {"under a plain file", "plain/out", "Not a directory", false},
        {"a folder as the file", "closed", "Is a directory", false},
        {"a folder closed to the user", "closed/out", "Permission denied", true},
        {"a full disk", "/dev/full", "No space left on device", false},
    };
    const char* const options[] = {"--dump", "--png", "--trace"};
    for (const FailureCase& c : cases) {
        for (const char* option : options) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << option);
            std::vector<std::string> args = {"--keys", SILENCE_KEYS, option,
                                             c.path,   "--issue",    issue};
            std::vector<std::string> command = as_user(c.as_other_user, args);
            bool wrapped = command.size() > args.size();
            CommandRun run =
                run_command(start, wrapped ? "/usr/bin/setpriv" : LUCIDAWN_HEADLESS_EXE, command);
            EXPECT_EQ(run.exit_code, 73);
            EXPECT_EQ(run.stderr_text,
                      "lucidawn-headless: cannot write " + c.path + ": " + c.reason + "\n");
        }
    }
    EXPECT_FALSE(fs::exists(start + "/closed/out"));
}

// Exit codes stay apart: a usage error and an issue that cannot be entered
// are checked before any file is made.
TEST(OutputFiles, NoFileIsMadeWhenTheRunCannotStart) {
    std::string start = make_temp_dir("start");
    const std::vector<std::string> cases[] = {
        {"--dump", "d.txt", "--issue", start + "/none"},
        {"--dump", "d.txt", "--keys", "nokey"},
        {"--dump", "d.txt", "--unknown", "x"},
        {"--dump", "d.txt", "--", "--issue"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        CommandRun run = run_command(start, LUCIDAWN_HEADLESS_EXE, args);
        EXPECT_NE(run.exit_code, 0);
        EXPECT_NE(run.exit_code, 73);
        EXPECT_FALSE(fs::exists(start + "/d.txt"));
    }
}

} // namespace
