// lucidawn-headless: the reader against the emulated PC alone.
#include "platform/frontend.h"
#include "platform/headless.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: lucidawn-headless [--keys KEYS] [--dump FILE] [--png FILE] "
                         "[--trace FILE] [--] [ARG...]\n");
    return 64;
}

} // namespace

// Each option takes the next argument as its value; "--" or the first argument that does not begin
// with "--" starts the reader's command line, which keeps argv[0] in front.
int main(int argc, char** argv) {
    lucidawn_reset();
    std::vector<char*> program_args = {argv[0]};
    int i = 1;
    for (; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--") {
            i++;
            break;
        }
        if (arg.rfind("--", 0) != 0) break;
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--keys") {
            std::string error;
            if (!parse_scripted_keys(value, &headless.keys, &error)) {
                std::fprintf(stderr, "lucidawn-headless: %s\n", error.c_str());
                return 64;
            }
        } else if (arg == "--dump") {
            headless.dump_path = value;
        } else if (arg == "--png") {
            headless.png_path = value;
        } else if (arg == "--trace") {
            // The trace file is opened as soon as its option is read, relative to the current
            // folder; failing to open it exits with 66.
            headless.trace = std::fopen(value, "w");
            if (headless.trace == nullptr) {
                std::fprintf(stderr, "lucidawn-headless: cannot write %s\n", value);
                return 66;
            }
        } else {
            // Any other option beginning with "--" is a usage error, exit code 64.
            return usage();
        }
    }
    for (; i < argc; i++)
        program_args.push_back(argv[i]);
    // The null pointer ends argv in the usual way and is not counted in the argc passed.
    program_args.push_back(nullptr);
    int code = lucidawn_main(static_cast<int>(program_args.size() - 1), program_args.data());
    pc_exit(code);
}
