// lucidawn in a browser page: the reader's command line comes from the page's
// address, its data files from the site.
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "platform/web/web.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    lucidawn_reset();
    web_start();
    // The reader's choices (--baud=2400 in the address) come out before the
    // program sees its command line; a bad one is shown, as a terminal would.
    std::vector<char*> args(argv, argv + argc);
    std::vector<char*> rest;
    std::string error;
    for (size_t i = 0; i < args.size();) {
        StartOptionResult result =
            i == 0 ? StartOptionResult::NOT_MINE : take_reader_option(args, &i, &error);
        if (result == StartOptionResult::BAD_VALUE) {
            frontend_write_stdout("lucidawn: " + error + "\n");
            pc_exit(EXIT_USAGE);
        }
        if (result == StartOptionResult::NOT_MINE) rest.push_back(args[i++]);
    }
    rest.push_back(nullptr);
    pc_exit(lucidawn_main(static_cast<int>(rest.size() - 1), rest.data()));
}
