/*
 * Writes ScreenPicture RGB pixels as PNG through libpng's simplified API, either into an already
 * open stream or into a named file, turning each failure into a message.
 */
#include "platform/vga/screen_png.h"

#include "platform/printable.h"

#include <cerrno>
#include <cstring>
#include <png.h>

bool write_picture_png_to(const ScreenPicture& picture, FILE* file, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width_px);
    image.height = static_cast<png_uint_32>(picture.height_px);
    image.format = PNG_FORMAT_RGB;
    // Cleared so a system error can be told from libpng's own message, which is used when errno
    // stays 0.
    errno = 0;
    // A row stride of 0 means rows are packed at width times three bytes.
    if (png_image_write_to_stdio(&image, file, 0, picture.rgb.data(), 0, nullptr) == 0) {
        *error = errno != 0 ? std::strerror(errno) : image.message;
        return false;
    }
    if (std::fflush(file) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + printable(path) + ": " + std::strerror(errno);
        return false;
    }
    std::string reason;
    bool ok = write_picture_png_to(picture, file, &reason);
    // A close failure is reported only when the write succeeded, so the first reason is the one
    // kept.
    if (std::fclose(file) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    if (!ok) *error = "cannot write " + printable(path) + ": " + reason;
    return ok;
}

bool write_screen_png(const std::string& path, std::string* error) {
    return write_picture_png(vga_raster(vga_text_of_pc()), path, error);
}

bool write_screen_png_to(FILE* file, std::string* error) {
    return write_picture_png_to(vga_raster(vga_text_of_pc()), file, error);
}
