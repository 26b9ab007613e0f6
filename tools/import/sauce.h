// The SAUCE record that ends many art files: 128 bytes ("SAUCE00", title,
// author, group, date, the data's type, its width and height, flags), an
// optional block of comment lines before it ("COMNT", 64 bytes a line), and
// the Ctrl-Z that usually stands before both. Without a record, a file's art
// still ends at its first Ctrl-Z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t SAUCE_RECORD_BYTES = 128;
constexpr size_t SAUCE_COMMENT_BYTES = 64;
constexpr uint8_t CTRL_Z = 0x1A;

// SAUCE data types and the file types of the character data type.
constexpr int SAUCE_DATA_NONE = 0;
constexpr int SAUCE_DATA_CHARACTER = 1;
constexpr int SAUCE_FILE_ASCII = 0;
constexpr int SAUCE_FILE_ANSI = 1;
// Flag bit 0: the blink bit is a bright background ("iCE colours").
constexpr int SAUCE_FLAG_ICE = 0x01;

struct SauceRecord {
    bool present = false;
    std::string title;  // code page 437, trailing blanks and NULs removed
    std::string author; // likewise
    std::string group;  // likewise
    std::string date;   // CCYYMMDD as stored
    int data_type = 0;
    int file_type = 0;
    int width = 0;  // TInfo1 of character data: columns; 0 when not given
    int height = 0; // TInfo2: rows as the artist counted them
    int flags = 0;
    std::string font; // TInfoS, e.g. "IBM VGA"
    std::vector<std::string> comments;
    size_t offset = 0; // where the record (or its comment block) starts
};

struct ArtFile {
    SauceRecord sauce;
    size_t art_length = 0; // bytes of art: up to the first Ctrl-Z, or to SAUCE
    bool ctrl_z = false;   // whether a Ctrl-Z ended the art
};

// Splits a whole file into its art and its SAUCE record.
ArtFile split_art_file(const std::vector<uint8_t>& bytes);

// "ANSi", "ASCII", "XBin"...: the data and file type as a word for messages.
std::string sauce_type_name(const SauceRecord& sauce);
// Empty when the importer can draw this kind of data; otherwise why not.
std::string sauce_refusal(const SauceRecord& sauce);
