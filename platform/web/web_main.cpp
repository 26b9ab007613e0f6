// lucidawn in a browser page: the reader's command line comes from the page's
// address, its data files from the site.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "platform/start_options.h"
#include "platform/web/web.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// --goto and --tune (the fragment becomes --goto) and the reader's choices
// (--baud=2400) come out of the address before the program sees its command
// line; a bad one is shown, as a terminal would, and ends the run.
std::vector<char*> take_page_options(int argc, char** argv, StartOptions* options) {
    std::vector<char*> args(argv, argv + argc);
    std::vector<char*> rest;
    size_t i = 0;
    while (i < args.size()) {
        StartOptionResult result = StartOptionResult::NOT_MINE;
        if (i > 0 &&
            (std::strncmp(args[i], "--goto", 6) == 0 || std::strncmp(args[i], "--tune", 6) == 0)) {
            result = take_start_option(args, &i, options);
        } else if (i > 0) {
            result = take_reader_option(args, &i, &options->error);
        }
        if (result == StartOptionResult::NOT_MINE) {
            rest.push_back(args[i++]);
        } else if (result != StartOptionResult::TAKEN) {
            pc_write_stdout("lucidawn: " + options->error + "\n");
            pc_exit(EXIT_USAGE);
        }
    }
    rest.push_back(nullptr);
    return rest;
}

} // namespace

int main(int argc, char** argv) {
    lucidawn_reset();
    web_start();
    StartOptions options;
    std::vector<char*> args = take_page_options(argc, argv, &options);
    begin_way_of_options(options);
    pc_exit(lucidawn_main(static_cast<int>(args.size() - 1), args.data()));
}
