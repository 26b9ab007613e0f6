// render_pictures: every picture of a PICS.DAT, or one by title, as a PNG of
// its full height, drawn by the reader's interpreter; and a contact sheet.
// With --cells, the cells each picture writes instead, as text (the tests
// read pictures through it).
#include "articles/title_index.h"
#include "gallery/ansi_canvas.h"
#include "platform/frontend.h"
#include "platform/headless/headless.h"
#include "platform/vga/screen_png.h"
#include "tools/picture_render.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 64 is the usual exit code for bad usage, as 66 below is for unreadable input.
int usage() {
    std::fprintf(stderr, "usage: render_pictures [--title TITLE] PICS.DAT OUT_DIR\n"
                         "       render_pictures --cells [--title TITLE] PICS.DAT\n");
    return 64;
}

// "picture SLOT HEIGHT TITLE", then each canvas row the picture wrote on as
// "ROW" and 80 cells, each four hex digits (character, attribute) or "----"
// for one it left alone.
void print_cells(int slot, const std::string& title, const PictureCells& picture) {
    std::printf("picture %d %d %s\n", slot, picture.height, title.c_str());
    for (int row = 1; row < CANVAS_ROWS; row++) {
        // Cells start at canvas row 1, 80 to a row, so row r begins at (r - 1) * CANVAS_COLUMNS.
        const std::array<int, 2>* cells = &picture.cells[(row - 1) * CANVAS_COLUMNS];
        // picture_cells marks both halves of a cell UNWRITTEN together, so checking the character
        // alone suffices.
        if (std::all_of(cells, cells + CANVAS_COLUMNS,
                        [](const std::array<int, 2>& cell) { return cell[0] == UNWRITTEN; }))
            continue;
        std::printf("%d ", row);
        for (int column = 0; column < CANVAS_COLUMNS; column++) {
            if (cells[column][0] == UNWRITTEN)
                std::printf("----");
            else
                std::printf("%02x%02x", cells[column][0], cells[column][1]);
        }
        std::printf("\n");
    }
}

// "02-first-light.png": the slot, then the title's letters and digits.
std::string file_name(const RenderedPicture& picture) {
    char slot[8];
    std::snprintf(slot, sizeof slot, "%02d", picture.slot);
    std::string name = slot;
    // Starting true puts a dash between the slot and the first kept character; a run of other
    // characters collapses into one dash, and trailing ones add none: "Rock & Roll" in slot 7
    // gives "07-rock-roll.png".
    bool dash = true;
    for (char c : picture.title) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
            keep = true;
        }
        if (keep) {
            if (dash) name += '-';
            name += c;
        }
        dash = !keep;
    }
    return name + ".png";
}

bool write_png(const ScreenPicture& image, const std::filesystem::path& path) {
    std::string error;
    if (write_picture_png(image, path.string(), &error)) return true;
    std::fprintf(stderr, "render_pictures: %s\n", error.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::string title;
    bool cells = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        // A --title with no value after it falls through to the next branch and gets the usage
        // message.
        if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (std::strcmp(argv[i], "--cells") == 0) {
            cells = true;
        } else if (argv[i][0] == '-') {
            return usage();
        } else {
            paths.push_back(argv[i]);
        }
    }
    // --cells takes PICS.DAT alone; the image mode also needs OUT_DIR.
    if (paths.size() != (cells ? 1u : 2u)) return usage();
    const std::string& pics = paths[0];
    // Probing first gives a plain message and exit code 66 before the index is loaded from the
    // file.
    if (std::FILE* probe = std::fopen(pics.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        std::fprintf(stderr, "render_pictures: cannot read %s\n", pics.c_str());
        return 66;
    }
    std::filesystem::path out_dir = cells ? "" : paths[1];
    std::error_code made;
    // The error_code overload does not throw; a directory that could not be made shows up when
    // write_png fails.
    if (!cells) std::filesystem::create_directories(out_dir, made);

    lucidawn_reset();
    load_picture_index(pics.c_str());
    int count = count_titles(picture_index);
    std::vector<RenderedPicture> rendered;
    int shown = 0;
    for (int slot = 1; slot <= count; slot++) {
        // Every slot whose title matches is drawn, not only the first.
        if (!title.empty() && picture_index.slots[slot].title.substr(1) != title) continue;
        shown++;
        std::string error;
        if (cells) {
            PictureCells drawn;
            if (!picture_cells(pics, slot, &drawn, &error)) {
                std::fprintf(stderr, "render_pictures: %s\n", error.c_str());
                return 1;
            }
            print_cells(slot, picture_index.slots[slot].title.substr(1), drawn);
            // Cell mode writes no PNGs and collects nothing for the contact sheet.
            continue;
        }
        RenderedPicture picture;
        if (!render_picture(pics, slot, &picture, &error)) {
            std::fprintf(stderr, "render_pictures: %s\n", error.c_str());
            return 1;
        }
        std::string name = file_name(picture);
        if (!write_png(picture.image, out_dir / name)) return 1;
        std::printf("%-28s %3d rows  %s / %s\n", name.c_str(), picture.rows, picture.title.c_str(),
                    picture.artist.c_str());
        if (picture.unreachable_from != 0) {
            std::printf("  warning: rows %d-%d are drawn but no view reaches them\n",
                        picture.unreachable_from, picture.rows);
        }
        rendered.push_back(std::move(picture));
    }
    if (shown == 0) {
        if (title.empty())
            std::fprintf(stderr, "render_pictures: no pictures in %s\n", pics.c_str());
        else
            std::fprintf(stderr, "render_pictures: no picture titled \"%s\" in %s\n", title.c_str(),
                         pics.c_str());
        return 1;
    }
    // The contact sheet is made only when every picture was drawn as images.
    if (title.empty() && !cells) {
        if (!write_png(contact_sheet(rendered), out_dir / "contact-sheet.png")) return 1;
        std::printf("contact-sheet.png            %zu pictures\n", rendered.size());
    }
    return 0;
}
