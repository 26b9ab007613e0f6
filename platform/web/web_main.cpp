// lucidawn in a browser page: the reader's command line comes from the page's
// address, its data files from the site. --help and --version show their text
// under the screen, and the magazine starts all the same: a page has no shell
// to return to.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_help.h"
#include "platform/start_options.h"
#include "platform/web/web.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // --goto and --tune (the fragment becomes --goto) and the reader's choices
    // (--baud=2400) come out of the address like any other option.
    std::vector<char*> args(argv + 1, argv + argc);
    StartOptions options;
    std::string error;
    bool taken = take_start_options(&args, &options, &error);
    std::string notes;
    if (options.help) notes += reader_help_text();
    if (options.version) notes += version_text("lucidawn");
    args.insert(args.begin(), argv[0]);
    args.push_back(nullptr);

    lucidawn_reset();
    web_start();
    // A bad value ends the run with its message, as in a terminal.
    if (!taken) {
        frontend_write_stdout("lucidawn: " + error + "\n");
        pc_exit(EXIT_USAGE);
    }
    if (!notes.empty()) frontend_write_stdout(notes);
    begin_way_of_options(options);
    pc_exit(lucidawn_main(static_cast<int>(args.size() - 1), args.data()));
}
