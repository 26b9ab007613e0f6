/*
 * Collects the pictures the gallery benchmarks draw, once per process. bench_pictures takes a
 * PICS.DAT when one exists and cuts each record's body out with bodies_of_pics_dat; otherwise it
 * reads every file of the corpus's ans folder with END_MARK bytes removed. total_bytes is summed
 * last over whichever set was found.
 */
#include "bench/picture_bodies.h"

#include "articles/data_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Each record's body: from the line after the byline's following line (the
// separator) up to the end mark.
std::vector<std::string> bodies_of_pics_dat(const std::string& bytes) {
    std::vector<std::string> bodies;
    size_t pos = 0;
    // Returns the index just past the next CR, or past CRLF: from 0 in "ab\r\ncd" it gives 4; with
    // no CR left it gives the size, which ends the loop.
    auto next_line = [&](size_t from) {
        size_t cr = bytes.find('\r', from);
        if (cr == std::string::npos) return bytes.size();
        return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
    };
    while (pos < bytes.size()) {
        if (static_cast<uint8_t>(bytes[pos]) == BYLINE_MARK) {
            // Skips the byline's line and the separator after it.
            size_t body = next_line(next_line(pos));
            size_t end = bytes.find(static_cast<char>(END_MARK), body);
            // A record with no end mark runs to the end of the file.
            if (end == std::string::npos) end = bytes.size();
            bodies.push_back(bytes.substr(body, end - body));
            // Scanning resumes after the line holding the end mark.
            pos = next_line(end);
        } else {
            pos = next_line(pos);
        }
    }
    return bodies;
}

// Set by scripts/bench (scripts/corpus-dir).
fs::path corpus_dir() {
    const char* dir = std::getenv("LUCIDAWN_CORPUS_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path();
}

} // namespace

const PictureSet& bench_pictures() {
    // A function-local static built by the lambda on the first call; C++ guarantees one
    // initialisation even across threads, and later calls return the same set.
    static const PictureSet set = [] {
        PictureSet s;
        const char* override_path = std::getenv("LUCIDAWN_PICS_DAT");
        fs::path pics = override_path != nullptr
                            ? fs::path(override_path)
                            : fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / "PICS.DAT";
        if (fs::exists(pics)) {
            s.source = pics.string();
            s.bodies = bodies_of_pics_dat(file_bytes(pics));
        } else if (fs::path dir = corpus_dir(); !dir.empty()) {
            s.source = (dir / "ans").string();
            // directory_iterator gives no set order, so the order of the bodies may differ between
            // systems.
            for (const auto& entry : fs::directory_iterator(dir / "ans")) {
                std::string body = file_bytes(entry.path());
                // Removing the mark makes these bodies like the PICS.DAT ones, which stop before
                // it.
                std::erase(body, static_cast<char>(END_MARK));
                s.bodies.push_back(body);
            }
        }
        for (const std::string& body : s.bodies)
            s.total_bytes += body.size();
        return s;
    }();
    return set;
}
