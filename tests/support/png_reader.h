// The tests' one PNG reader: a picture file as 8-bit red, green and blue.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    friend void PrintTo(const Rgb& c, std::ostream* out) {
        *out << "{" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << "}";
    }
};

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, row-major
    Rgb at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// False, with libpng's message in *error when given, when path is not a
// readable PNG.
bool read_png(const std::string& path, RgbPicture* picture, std::string* error = nullptr);
