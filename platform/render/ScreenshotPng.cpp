#include "platform/render/ScreenshotPng.h"

#include <png.h>

#include <cstring>

Status WriteScreenshotPng(const std::string& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        return MakeError("Screenshot " + path + ": the picture has no pixels");
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    const int rowBytes = image.width * 4;
    // A negative stride tells libpng the buffer holds the bottom row first.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), -rowBytes, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        return MakeError("Screenshot " + path + ": " + reason);
    }
    return Status::Ok();
}
