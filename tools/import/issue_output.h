// Where imported pictures go: appended to a PICS.DAT as records (title line,
// byline line, separator line, body, end mark), or into an issue's source
// folder as a picture file and a line of its manifest for tools/issuepack.py.
// Either way the 18 records a data file may hold are kept, a title already
// there is refused (the reader would only ever show the first), and every file
// is written whole to a temporary name and renamed into place.
#pragma once

#include "tools/import/picture_import.h"

#include <string>
#include <vector>

constexpr int PICTURE_CAPACITY = 18;

// False with a message naming the file when the pictures cannot be added;
// then nothing has changed.
bool add_to_pics_file(const std::string& pics_path, const std::vector<ImportedPicture>& pictures,
                      std::string* error);
bool add_to_issue_folder(const std::string& folder, const std::vector<ImportedPicture>& pictures,
                         std::string* error);
// One body alone, as an issue source's picture file.
bool write_body_file(const std::string& path, const ImportedPicture& picture, std::string* error);

// The titles of the records of a PICS.DAT's bytes, as the reader's index
// finds them; *hidden_at is the offset of a Ctrl-Z with bytes after it, or -1.
std::vector<std::string> pics_titles(const std::vector<uint8_t>& data, long* hidden_at);
// A picture record as PICS.DAT holds it.
std::string picture_record(const ImportedPicture& picture);
// Writes bytes to path through a temporary file in the same folder.
bool write_atomically(const std::string& path, const std::string& bytes, std::string* error);
