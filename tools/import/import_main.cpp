// lucidawn-import: real-world ANSI art files (.ans, .asc, .nfo, with or
// without SAUCE) made into gallery pictures in the reader's own dialect,
// added to a PICS.DAT or an issue's source folder; --info tells what an
// import would change or lose. docs/IMPORT.md walks through its use.
#include "platform/build_config.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "tools/import/issue_output.h"
#include "tools/import/picture_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// This is the exit status for a failed read, import or write; 64 is kept for a bad command line,
// so a caller can tell the two apart.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 64;

const char* const USAGE =
    "usage: lucidawn-import [OPTIONS] --pics PICS.DAT FILE...\n"
    "       lucidawn-import [OPTIONS] --issue SOURCE_FOLDER FILE...\n"
    "       lucidawn-import [OPTIONS] --out PICTURE.ans FILE\n"
    "       lucidawn-import --info FILE...\n"
    "\n"
    "Turns ANSI art files (.ans, .asc, .nfo; SAUCE record optional) into gallery\n"
    "pictures that the reader shows as the DOS console drew them.\n"
    "\n"
    "  --pics FILE      add the pictures to this PICS.DAT (made when missing)\n"
    "  --issue FOLDER   add them to an issue source folder: FOLDER/pictures/NAME.ans\n"
    "                   and a line of FOLDER/manifest.txt (tools/issuepack.py packs it)\n"
    "  --out FILE       write one picture's body alone\n"
    "  --info           print each file's SAUCE fields and what the import changes\n"
    "  --title TEXT     the picture's title (one file; default: SAUCE title, else\n"
    "                   the file's name)\n"
    "  --byline TEXT    the artist (one file; default: SAUCE author/group)\n"
    "  --ice            blink means a bright background (SAUCE's iCE flag does too)\n"
    "  --width N        the art's width in columns, 1-80 (default: SAUCE's, else 80)\n"
    "  -q, --quiet      no warnings\n"
    "  --help, --version\n";

// After parse returns -1, exactly one of info, pics, issue and out is set, and files holds at
// least one path.
struct Arguments {
    std::string pics, issue, out;
    bool info = false;
    bool quiet = false;
    ImportOptions options;
    std::vector<std::string> files;
};

// It prints the message and the usage text to stderr and returns EXIT_USAGE, so parse can hand its
// result straight to main.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "lucidawn-import: %s\n%s", printable(message).c_str(), USAGE);
    return EXIT_USAGE;
}

// Text from the command line (UTF-8) as code page 437; false when a
// character has no glyph there.
bool to_cp437(const std::string& utf8, std::string* out) {
    *out = cp437_from_utf8(utf8);
    // The characters of the UTF-8 text are counted as the bytes that are not continuation bytes
    // (10xxxxxx), and the check passes only when the result has one byte per character. Example:
    // "Café" is 5 bytes but 4 characters.
    size_t characters = 0;
    for (unsigned char c : utf8)
        characters += (c & 0xC0) != 0x80;
    return out->size() == characters;
}

// Each code page 437 byte is mapped on its own to its UTF-8 text, for printing SAUCE fields and
// titles.
std::string utf8_of(const std::string& cp437) {
    std::string out;
    for (char c : cp437)
        out += cp437_utf8(static_cast<uint8_t>(c));
    return out;
}

// The file is read whole in binary mode, so CR, LF and Ctrl-Z bytes reach the importer unchanged;
// errno gives the reason on failure.
bool read_file(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Prints the --info report: the SAUCE fields, the art's size and the grid drawn from it, the
// picture as the reader stores it, and each warning the import raised.
void print_info(const ImportedPicture& p) {
    const SauceRecord& s = p.file.sauce;
    std::printf("%s\n", printable(p.path).c_str());
    if (s.present) {
        std::printf("  SAUCE      title \"%s\", author \"%s\", group \"%s\", date %s\n",
                    utf8_of(s.title).c_str(), utf8_of(s.author).c_str(), utf8_of(s.group).c_str(),
                    utf8_of(s.date).c_str());
        std::printf("             %s, %d columns, %d rows, flags 0x%02x%s, font \"%s\"%s\n",
                    sauce_type_name(s).c_str(), s.width, s.height, s.flags,
                    (s.flags & SAUCE_FLAG_ICE) ? " (iCE colours)" : "", utf8_of(s.font).c_str(),
                    s.comments.empty()
                        ? ""
                        : (", " + std::to_string(s.comments.size()) + " comment lines").c_str());
    } else {
        std::printf("  SAUCE      none\n");
    }
    std::printf("  art        %zu bytes%s; %d rows of %d columns%s\n", p.file.art_length,
                p.file.ctrl_z ? ", ended by Ctrl-Z" : "", p.grid.rows, p.width,
                p.ice ? ", iCE colours" : "");
    std::printf("  picture    \"%s\" by \"%s\": %zu bytes, %d rows in the reader\n",
                utf8_of(p.title).c_str(), utf8_of(p.byline).c_str(), p.picture.body.size(),
                p.picture.art_rows);
    if (p.warnings.empty()) std::printf("  changes    none: every cell shows as drawn\n");
    for (const std::string& w : p.warnings)
        std::printf("  changes    %s\n", printable(w).c_str());
}

// Returns 0 after --help or --version, EXIT_USAGE on a bad command line, and -1 when main should
// go on to import.
int parse(int argc, char** argv, Arguments* a) {
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the value is never
        // read as a file; it gives nothing when the option comes last.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("lucidawn-import %s\n", LUCIDAWN_VERSION);
            return 0;
        }
        if (arg == "--info") {
            a->info = true;
        } else if (arg == "--ice") {
            a->options.ice = true;
        } else if (arg == "-q" || arg == "--quiet") {
            a->quiet = true;
        } else if (arg == "--pics" || arg == "--issue" || arg == "--out" || arg == "--title" ||
                   arg == "--byline" || arg == "--width") {
            std::optional<std::string> v = value(arg.c_str());
            if (!v) return usage_error(arg + " needs a value");
            if (arg == "--pics") a->pics = *v;
            if (arg == "--issue") a->issue = *v;
            if (arg == "--out") a->out = *v;
            if (arg == "--title" || arg == "--byline") {
                std::string text;
                // Title and byline are stored in code page 437, so text that does not convert
                // fully is refused here.
                if (!to_cp437(*v, &text))
                    return usage_error(arg + " \"" + *v + "\" has a character code page 437 lacks");
                (arg == "--title" ? a->options.title : a->options.byline) = text;
            }
            if (arg == "--width") {
                char* end = nullptr;
                // The end check refuses trailing text: "12x" stops at x and fails. An empty value
                // leaves end at the terminator, gives 0 and fails the range test.
                long width = std::strtol(v->c_str(), &end, 10);
                if (*end != '\0' || width < 1 || width > 80)
                    return usage_error("--width takes 1 to 80 columns, not \"" + *v + "\"");
                a->options.width = static_cast<int>(width);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else {
            a->files.push_back(arg);
        }
    }
    // The chosen outputs are counted by adding bools: --pics with --info gives 2 and is refused,
    // and so is giving none.
    int modes = a->info + !a->pics.empty() + !a->issue.empty() + !a->out.empty();
    if (modes != 1) return usage_error("give one of --pics, --issue, --out and --info");
    if (a->files.empty()) return usage_error("no art file given");
    // Title, byline and --out each name a single picture, so they take exactly one file.
    if (a->files.size() > 1 && (a->options.title || a->options.byline || !a->out.empty()))
        return usage_error("--title, --byline and --out take one file");
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    Arguments a;
    int parsed = parse(argc, argv, &a);
    if (parsed >= 0) return parsed;

    std::vector<ImportedPicture> pictures;
    bool failed = false;
    for (const std::string& path : a.files) {
        std::vector<uint8_t> bytes;
        std::string error;
        ImportedPicture picture;
        // The import runs only when the read succeeded; either failure puts its reason in error.
        if (!read_file(path, &bytes, &error) ||
            !import_picture(path, bytes, a.options, &picture, &error)) {
            std::fprintf(stderr, "lucidawn-import: %s: %s\n", printable(path).c_str(),
                         printable(error).c_str());
            failed = true;
            // The loop goes on to the next file, so every bad file is reported in one run.
            continue;
        }
        if (a.info) {
            print_info(picture);
        } else if (!a.quiet) {
            for (const std::string& w : picture.warnings)
                std::fprintf(stderr, "lucidawn-import: %s: warning: %s\n", printable(path).c_str(),
                             printable(w).c_str());
        }
        pictures.push_back(std::move(picture));
    }
    // Nothing is written unless every file could be made into a picture.
    if (failed) return EXIT_FAILED;
    // --info only reports, so no output is written.
    if (a.info) return 0;
    std::string error;
    // parse made exactly one output non-empty, and with --out it allowed one file; since no file
    // failed, pictures[0] exists.
    bool written = !a.pics.empty()    ? add_to_pics_file(a.pics, pictures, &error)
                   : !a.issue.empty() ? add_to_issue_folder(a.issue, pictures, &error)
                                      : write_body_file(a.out, pictures[0], &error);
    if (!written) {
        std::fprintf(stderr, "lucidawn-import: %s\n", printable(error).c_str());
        return EXIT_FAILED;
    }
    return 0;
}
