/*
 * Helpers the tests share: resetting the emulated PC, reading its screen cells, per-test temporary
 * directories, file and shell-quoting utilities, and parsers for the headless dump and trace text.
 * run_headless builds a lucidawn-headless command line and passes it to run_command. run_command
 * runs it through sh with stderr sent to a file. run_headless then reads the dump and trace files
 * written into the same directory. Temporary directories live under a root for each process, and a
 * global gtest environment removes that root after all tests.
 */
#include "tests/support/test_support.h"

#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "screen/console.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

void reset_machine(std::string_view keys) {
    lucidawn_reset();
    // The command line's choices are no machine state: each test starts without them.
    reader_options = ReaderOptions{};
    std::string error;
    // A script that fails to parse marks the test failed with the parser's message, but the
    // console is still reset.
    EXPECT_TRUE(parse_scripted_keys(keys, &headless.keys, &error)) << error;
    console_init();
}

std::string screen_text(int row, int from_column, int to_column) {
    std::string text;
    for (int column = from_column; column <= to_column; column++) {
        // Byte 0 of a cell is the character and byte 1 is the attribute.
        text += static_cast<char>(pc_cell(column, row)[0]);
    }
    return text;
}

uint8_t screen_attr(int column, int row) {
    return pc_cell(column, row)[1];
}

namespace {

fs::path temp_root() {
    return fs::temp_directory_path() / "lucidawn-tests" / std::to_string(getpid());
}

// Takes this run's temporary directories away when the tests are done.
class TempCleanup : public testing::Environment {
  public:
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(temp_root(), ignored);
    }
};

// Registered during static initialization; gtest takes ownership of the environment object.
const testing::Environment* const TEMP_CLEANUP = testing::AddGlobalTestEnvironment(new TempCleanup);

} // namespace

std::string make_temp_dir(std::string_view name) {
    // Must be called while a test runs, because current_test_info is null outside one.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs from several checkouts at once apart.
    fs::path dir = temp_root() / (std::string(info->test_suite_name()) + "." + info->name()) / name;
    // Removing first makes a name reused within one test start empty: "run" in suite S, test T is
    // <temp>/lucidawn-tests/<pid>/S.T/run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    // A file that cannot be opened reads as an empty string.
    buffer << in.rdbuf();
    return buffer.str();
}

std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

void split_dump(const std::string& dump, std::vector<std::string>* rows,
                std::vector<std::string>* attr_rows) {
    rows->clear();
    attr_rows->clear();
    std::istringstream in(dump);
    std::string line;
    for (int i = 0; i < 50 && std::getline(in, line); i++) {
        (i < 25 ? rows : attr_rows)->push_back(line);
    }
}

std::string dump_field(const std::string& dump, std::string_view name) {
    std::string prefix = std::string(name) + ": ";
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        // rfind at position 0 matches only at the start of a line, so "time_ms: " is not found
        // inside another field's value.
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return {};
}

std::vector<std::string> trace_events(const std::string& trace) {
    std::vector<std::string> events;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        size_t blank = line.find(' '); // after the virtual time
        // A line with no blank is skipped.
        if (blank != std::string::npos) events.push_back(line.substr(blank + 1));
    }
    return events;
}

std::vector<std::string> delays_in(const std::string& trace) {
    std::vector<std::string> delays;
    std::istringstream in(trace);
    std::string time, event;
    // in >> time takes the first word. The rest of the line, leading space included, is the event,
    // hence the " delay " test and substr(7).
    while (in >> time && std::getline(in, event)) {
        if (event.rfind(" delay ", 0) == 0) delays.push_back(event.substr(7));
    }
    return delays;
}

std::string corpus_dir(std::string_view sub) {
    const char* top = std::getenv("LUCIDAWN_CORPUS_DIR");
    if (top == nullptr || *top == '\0') return {};
    fs::path dir = fs::path(top) / sub;
    // A set variable whose subdirectory is missing also gives "".
    return fs::is_directory(dir) ? dir.string() : std::string();
}

std::string HeadlessRun::field(std::string_view name) const {
    return dump_field(dump, name);
}

CommandRun run_command(const std::string& dir, const std::string& executable,
                       const std::vector<std::string>& args, int timeout_s) {
    CommandRun run;
    std::string stderr_path = dir + "/.stderr";
    // timeout_s 5 gives the prefix "timeout -s KILL 5 ". timeout then reports the kill as 137,
    // which WEXITSTATUS passes on.
    std::string limit = timeout_s > 0 ? "timeout -s KILL " + std::to_string(timeout_s) + " " : "";
    std::string command = "cd " + shell_quote(dir) + " && " + limit + shell_quote(executable);
    for (const std::string& arg : args)
        command.append(" ").append(shell_quote(arg));
    // Empty standard input keeps the program from waiting for input, and only stdout comes through
    // the pipe.
    command.append(" </dev/null 2>").append(shell_quote(stderr_path));
    FILE* pipe = popen(command.c_str(), "r");
    // When popen fails, the run has exit code -1 and empty texts.
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.stdout_text.append(buffer, n);
    int status = pclose(pipe);
    // A shell ended by a signal, instead of exiting, also gives -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stderr_text = read_file(stderr_path);
    std::remove(stderr_path.c_str());
    return run;
}

HeadlessRun run_headless(const std::string& dir, const std::string& keys,
                         const std::vector<std::string>& program_args, int timeout_s,
                         const std::vector<std::string>& headless_args) {
    HeadlessRun run;
    std::string dump_path = dir + "/.dump";
    std::string trace_path = dir + "/.trace";
    // The dump and trace go into dir as hidden files and are read back after the run. "--"
    // separates the frontend's options from the program's own arguments.
    std::vector<std::string> args = {"--keys", keys, "--dump", dump_path, "--trace", trace_path};
    args.insert(args.end(), headless_args.begin(), headless_args.end());
    args.push_back("--");
    args.insert(args.end(), program_args.begin(), program_args.end());
    CommandRun command = run_command(dir, LUCIDAWN_HEADLESS_EXE, args, timeout_s);
    run.exit_code = command.exit_code;
    run.stdout_text = std::move(command.stdout_text);
    // Sanitizer reports and the like belong in the test's log.
    std::fputs(command.stderr_text.c_str(), stderr);
    run.dump = read_file(dump_path);
    run.trace = read_file(trace_path);
    split_dump(run.dump, &run.rows, &run.attr_rows);
    return run;
}
