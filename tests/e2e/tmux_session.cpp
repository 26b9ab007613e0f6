#include "tests/e2e/tmux_session.h"

#include "tests/support/test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace

bool tmux_available() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

namespace {

// Whether reads from the terminal block again, as the shell expects.
constexpr const char* INPUT_BLOCKING =
    "python3 -c 'import fcntl, os; "
    "print(\"nonblocking\" if fcntl.fcntl(0, fcntl.F_GETFL) & os.O_NONBLOCK else \"blocking\")'";

} // namespace

std::string wrapped_command(const std::string& command) {
    // The status line comes last, so that a test that has seen it finds
    // both snapshots written.
    return "trap : INT; stty -g > modes.before; echo '$ lucidawn'; " + command +
           "; code=$?; stty -g > modes.after; " + INPUT_BLOCKING +
           " > input.after; echo EXIT=$code";
}

bool TmuxSession::start(const std::string& command, const std::string& working_dir,
                        const std::string& colorterm) {
    static int counter = 0;
    socket = "lucidawn-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    dir = working_dir;
    std::string shell = "cd " + shell_quote(dir) + " && " + command + "; exec sleep 600";
    std::string cmd = "tmux -L " + socket + " -f /dev/null new-session -d -x " +
                      std::to_string(columns) + " -y " + std::to_string(rows) +
                      " -e TERM=xterm-256color -e LC_ALL=C.UTF-8 -e COLORTERM=" + colorterm + " " +
                      shell_quote("sh -c " + shell_quote(shell));
    return std::system(cmd.c_str()) == 0;
}

TmuxSession::~TmuxSession() {
    close();
}

void TmuxSession::close() {
    if (!socket.empty()) run("tmux -L " + socket + " kill-server 2>/dev/null");
    socket.clear();
}

std::string TmuxSession::capture(bool with_escapes, bool keep_blanks) const {
    return run("tmux -L " + socket + " capture-pane -p" + (with_escapes ? " -e" : "") +
               (keep_blanks ? " -N" : ""));
}

bool TmuxSession::wait_for(const std::string& text, int timeout_ms) const {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (capture().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void TmuxSession::send_keys(const std::string& keys) const {
    run("tmux -L " + socket + " send-keys " + keys);
}

void TmuxSession::paste(const std::string& bytes) const {
    std::string file = dir + "/paste.bin";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    run("tmux -L " + socket + " load-buffer " + shell_quote(file) + " \\; paste-buffer -d");
}

std::string TmuxSession::cursor() const {
    std::string out =
        run("tmux -L " + socket + " display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

int TmuxSession::program_pid() const {
    std::string shell_pid = run("tmux -L " + socket + " display-message -p '#{pane_pid}'");
    return std::atoi(run("pgrep -P " + shell_pid.substr(0, shell_pid.find('\n'))).c_str());
}
