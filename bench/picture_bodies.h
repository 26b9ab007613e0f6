// The picture bodies that the gallery benchmarks draw, read from a PICS.DAT or
// from a folder of ANSI files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PictureSet {
    std::string source;
    std::vector<std::string> bodies; // without their end mark
    size_t total_bytes = 0;
};

// The bodies of the bundled issue's PICS.DAT (or of LUCIDAWN_PICS_DAT) when it
// exists, else the ANSI files of the shared corpus (LUCIDAWN_CORPUS_DIR);
// empty when neither is there.
const PictureSet& bench_pictures();
