/*
 * Adds imported pictures to one of two stores. For a PICS.DAT, pics_titles scans the existing
 * bytes as the reader's index does, the capacity and duplicate-title checks run, and
 * picture_record appends each picture before the file is written once. For an issue source folder,
 * manifest_titles reads the existing picture lines, and each picture gets a unique file under
 * pictures/ and a manifest line. The bodies are written first and the manifest last. Every check
 * runs before any write, and each write goes through write_atomically.
 */
#include "tools/import/issue_output.h"

#include "platform/cp437.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

constexpr char TITLE_MARK_CHAR = '\x9f';
constexpr char BYLINE_MARK_CHAR = '\xa0';
constexpr char END_MARK_CHAR = '\xa1';
// An index line is read as at most 255 bytes, and a title is taken from at most 80 of them, mark
// included, so a title keeps at most 79 bytes.
constexpr size_t INDEX_LINE_BYTES = 255;
constexpr size_t INDEX_TEXT_BYTES = 80;
const std::string CRLF = "\r\n";

bool read_whole(const std::string& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    *bytes = all.str();
    return true;
}

std::string utf8_of(const std::string& cp437) {
    std::string out;
    for (char c : cp437)
        out += cp437_utf8(static_cast<uint8_t>(c));
    return out;
}

// File names of the pictures folder: lower-case letters, digits, '_' and '-'.
std::string picture_file_name(const std::string& path) {
    std::string name;
    // Example: "art/My Pic!.ANS" has the stem "My Pic!", which becomes "my_pic_.ans".
    for (char c : file_stem(path)) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        name += keep ? c : '_';
    }
    if (name.empty()) name = "picture";
    return name + ".ans";
}

// The manifest's picture lines: their titles as UTF-8.
std::vector<std::string> manifest_titles(const std::string& manifest) {
    std::vector<std::string> titles;
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines, comment lines and lines not starting with "picture" are skipped. The title
        // is the text between the first and second '|', so "picture  pictures/x.ans | Dawn | Ann"
        // gives "Dawn".
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, 7, "picture") != 0) continue;
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        size_t bar2 = line.find('|', bar + 1);
        std::string title =
            line.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        size_t a = title.find_first_not_of(' '), b = title.find_last_not_of(" \r");
        titles.push_back(a == std::string::npos ? "" : title.substr(a, b - a + 1));
    }
    return titles;
}

// A manifest field cannot hold its separator.
std::string manifest_field(const std::string& cp437) {
    std::string text = utf8_of(cp437);
    std::string out;
    // Each '|' is replaced with code page 437's byte 0xB3 in UTF-8. The bytes of multi-byte UTF-8
    // sequences are all 0x80 or above, so only real '|' characters match.
    for (char c : text)
        out += c == '|' ? std::string(cp437_utf8(0xB3)) : std::string(1, c);
    return out;
}

} // namespace

bool write_atomically(const std::string& path, const std::string& bytes, std::string* error) {
    // The temporary file sits beside the target, so rename replaces the target in one step; the
    // process id keeps two runs at once from sharing a name.
    std::string temp = path + ".import-" + std::to_string(getpid()) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        *error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each step runs even when an earlier one failed, so the file is always closed; fsync puts the
    // bytes on disk before the rename makes them visible.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = path + ": cannot write: " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> pics_titles(const std::vector<uint8_t>& data, long* hidden_at) {
    std::vector<std::string> titles;
    *hidden_at = -1;
    size_t pos = 0;
    // The data is split at CR or Ctrl-Z, and a line that starts with the title mark is a record's
    // title.
    while (pos < data.size()) {
        size_t end = pos;
        while (end < data.size() && data[end] != '\r' && data[end] != 0x1A)
            end++;
        if (end > pos && data[pos] == 0x9F) {
            size_t length = std::min(end - pos, INDEX_LINE_BYTES);
            std::string line(data.begin() + static_cast<long>(pos),
                             data.begin() + static_cast<long>(pos + length));
            titles.push_back(line.substr(1, INDEX_TEXT_BYTES - 1));
        }
        // A Ctrl-Z ends the scan; it is reported only when bytes follow it, so a single trailing
        // Ctrl-Z is accepted.
        if (end < data.size() && data[end] == 0x1A) {
            if (end + 1 < data.size()) *hidden_at = static_cast<long>(end);
            break;
        }
        pos = end + 1;
        if (pos < data.size() && data[pos] == '\n') pos++;
    }
    return titles;
}

std::string picture_record(const ImportedPicture& picture) {
    std::string record;
    record += TITLE_MARK_CHAR + picture.title + CRLF;
    record += BYLINE_MARK_CHAR + picture.byline + CRLF;
    record += CRLF; // the separator line the viewer skips
    record += picture.picture.body;
    record += END_MARK_CHAR + CRLF + CRLF;
    return record;
}

bool add_to_pics_file(const std::string& pics_path, const std::vector<ImportedPicture>& pictures,
                      std::string* error) {
    std::string data;
    if (std::filesystem::exists(pics_path) && !read_whole(pics_path, &data, error)) return false;
    std::vector<uint8_t> bytes(data.begin(), data.end());
    long hidden_at = -1;
    std::vector<std::string> titles = pics_titles(bytes, &hidden_at);
    if (hidden_at >= 0) {
        *error = pics_path + ": byte " + std::to_string(hidden_at) +
                 ": a Ctrl-Z hides everything after it from the reader";
        return false;
    }
    // pics_titles stops at the first Ctrl-Z and reports one that has bytes after it, so here a
    // Ctrl-Z can only be the last byte. It is dropped so the new records are not hidden behind it.
    if (!data.empty() && data.back() == '\x1a') data.pop_back();
    if (titles.size() + pictures.size() > PICTURE_CAPACITY) {
        *error = pics_path + ": holds " + std::to_string(titles.size()) + " pictures; " +
                 std::to_string(pictures.size()) + " more make more than the " +
                 std::to_string(PICTURE_CAPACITY) + " the gallery lists";
        return false;
    }
    std::set<std::string> taken(titles.begin(), titles.end());
    // The first new record must start on a line of its own for the index to find it.
    if (!data.empty() && data.back() != '\n' && data.back() != '\r') data += CRLF;
    for (const ImportedPicture& picture : pictures) {
        // taken holds the file's titles plus each picture added so far, so two pictures of the
        // same run with one title are refused too.
        if (!taken.insert(picture.title).second) {
            *error = pics_path + ": a picture titled \"" + utf8_of(picture.title) +
                     "\" is there already; the reader would only ever show the first (" +
                     picture.path + ": give it another --title)";
            return false;
        }
        data += picture_record(picture);
    }
    return write_atomically(pics_path, data, error);
}

bool write_body_file(const std::string& path, const ImportedPicture& picture, std::string* error) {
    return write_atomically(path, picture.picture.body, error);
}

bool add_to_issue_folder(const std::string& folder, const std::vector<ImportedPicture>& pictures,
                         std::string* error) {
    namespace fs = std::filesystem;
    fs::path manifest_path = fs::path(folder) / "manifest.txt";
    std::string manifest;
    if (fs::exists(manifest_path)) {
        if (!read_whole(manifest_path.string(), &manifest, error)) return false;
    } else if (!fs::is_directory(folder)) {
        *error = folder + ": no such folder";
        return false;
    } else {
        manifest = "# The records of ARTICLE.DAT and PICS.DAT, in order:\n"
                   "#   KIND FILE | TITLE | BYLINE\n"
                   "# Build with: tools/issuepack.py pack --src THIS_FOLDER --out ISSUE_FOLDER\n\n";
    }
    std::vector<std::string> titles = manifest_titles(manifest);
    if (titles.size() + pictures.size() > PICTURE_CAPACITY) {
        *error = manifest_path.string() + ": lists " + std::to_string(titles.size()) +
                 " pictures; " + std::to_string(pictures.size()) + " more make more than the " +
                 std::to_string(PICTURE_CAPACITY) + " the gallery lists";
        return false;
    }
    std::set<std::string> taken(titles.begin(), titles.end());
    std::set<std::string> names;
    fs::path pictures_dir = fs::path(folder) / "pictures";
    std::vector<std::pair<fs::path, const ImportedPicture*>> files;
    if (!manifest.empty() && manifest.back() != '\n') manifest += '\n';
    for (const ImportedPicture& picture : pictures) {
        // The manifest holds UTF-8, so the title is compared in the same form that manifest_titles
        // gives.
        std::string title = manifest_field(picture.title);
        if (!taken.insert(title).second) {
            *error = manifest_path.string() + ": a picture titled \"" + title +
                     "\" is listed already; the reader would only ever show the first (" +
                     picture.path + ": give it another --title)";
            return false;
        }
        std::string name = picture_file_name(picture.path);
        fs::path file = pictures_dir / name;
        // names catches two art files of this run that share a name, as "a/X.ANS" and "b/x.ans",
        // which both become "x.ans".
        if (fs::exists(file) || !names.insert(name).second) {
            *error = file.string() + ": is there already; rename the art file or remove it";
            return false;
        }
        files.emplace_back(file, &picture);
        std::string line =
            "picture  pictures/" + name + " | " + title + " | " + manifest_field(picture.byline);
        // Drops the blanks left by an empty byline: "... | Dawn | " ends as "... | Dawn |".
        while (line.back() == ' ')
            line.pop_back();
        manifest += line + "\n";
    }
    std::error_code made;
    // Errors go into made instead of being thrown; a folder that could not be made shows up as a
    // failure to write the first body.
    fs::create_directories(pictures_dir, made);
    std::vector<fs::path> written;
    for (const auto& [file, picture] : files) {
        if (!write_body_file(file.string(), *picture, error)) {
            // The bodies written so far are removed, so a failed run leaves no picture file that
            // the manifest does not list.
            for (const fs::path& done : written)
                fs::remove(done, made);
            return false;
        }
        written.push_back(file);
    }
    // The manifest is written last, after every body it names exists.
    if (!write_atomically(manifest_path.string(), manifest, error)) {
        for (const fs::path& done : written)
            fs::remove(done, made);
        return false;
    }
    return true;
}
