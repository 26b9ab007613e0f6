/*
 * Reads a PNG file through libpng's simplified API into a packed 8-bit RGB buffer.
 */
#include "tests/support/png_reader.h"

#include <png.h>

bool read_png(const std::string& path, RgbPicture* picture, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    bool read = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    if (read) {
        // Setting the format before finishing makes libpng convert palette or gray sources to
        // three bytes per pixel, and PNG_IMAGE_SIZE sizes the buffer for that.
        image.format = PNG_FORMAT_RGB;
        picture->width = static_cast<int>(image.width);
        picture->height = static_cast<int>(image.height);
        picture->rgb.resize(PNG_IMAGE_SIZE(image));
        read = png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
    }
    if (!read && error != nullptr) *error = path + ": " + image.message;
    png_image_free(&image);
    return read;
}
