// One art file made into a gallery picture: its SAUCE record read, its art
// drawn by the DOS console's rules, written back in the reader's dialect and
// proved with the reader's own interpreter; its title and byline chosen.
#pragma once

#include "tools/import/art_grid.h"
#include "tools/import/dialect_writer.h"
#include "tools/import/sauce.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the lists show of a title and a byline (the stored text's leading
// blank not counted).
constexpr size_t TITLE_SHOWN_BYTES = 48;
constexpr size_t BYLINE_SHOWN_BYTES = 16;

struct ImportOptions {
    std::optional<std::string> title;  // code page 437; default from SAUCE or the name
    std::optional<std::string> byline; // likewise
    bool ice = false;                  // blink is a bright background, whatever SAUCE says
    int width = 0;                     // the art's width; 0: SAUCE's, else 80
};

struct ImportedPicture {
    std::string path;
    ArtFile file;
    int width = ART_COLUMNS;
    bool ice = false;
    ArtGrid grid;
    DialectPicture picture;
    std::string title;  // code page 437, at most TITLE_SHOWN_BYTES
    std::string byline; // code page 437, at most BYLINE_SHOWN_BYTES
    std::vector<std::string> warnings;
};

// False with a one-line message ("byte N: why") when the file cannot be
// made into a picture.
bool import_picture(const std::string& path, const std::vector<uint8_t>& bytes,
                    const ImportOptions& options, ImportedPicture* out, std::string* error);

// The file's name without its folder and extension.
std::string file_stem(const std::string& path);
