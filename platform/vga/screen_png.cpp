#include "platform/vga/screen_png.h"

#include <cstdio>
#include <png.h>

bool write_picture_png(const ScreenPicture& picture, const std::string& path, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width_px);
    image.height = static_cast<png_uint_32>(picture.height_px);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_stdio(&image, file, 0, picture.rgb.data(), 0, nullptr) != 0;
    if (!ok) *error = std::string("cannot encode ") + path + ": " + image.message;
    if (std::fclose(file) != 0 && ok) {
        *error = "cannot write " + path;
        ok = false;
    }
    return ok;
}

bool write_screen_png(const std::string& path, std::string* error) {
    return write_picture_png(vga_raster(vga_text_of_pc()), path, error);
}
