#include "tools/content/PngFile.h"

#include <png.h>
#include <vector>

namespace {

// Straight-alpha RGBA bytes of one box of a premultiplied raster.
std::vector<uint8_t> StraightBytes(const Raster& raster, const PixelBox& box) {
    std::vector<uint8_t> bytes(static_cast<size_t>(box.width) * box.height * 4);
    uint8_t* out = bytes.data();
    for (int y = 0; y < box.height; ++y) {
        const uint32_t* row = raster.Row(box.y + y) + box.x;
        for (int x = 0; x < box.width; ++x, out += 4) {
            Raster::Straight(row[x], out);
        }
    }
    return bytes;
}

} // namespace

Status PngFile::Write(const std::string& path, const Raster& raster) {
    return Write(path, raster, PixelBox{0, 0, raster.Width(), raster.Height()});
}

Status PngFile::Write(const std::string& path, const Raster& raster, const PixelBox& box) {
    std::vector<uint8_t> bytes = StraightBytes(raster, box);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(box.width);
    image.height = static_cast<png_uint_32>(box.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), box.width * 4, nullptr)) {
        std::string message = path + ": " + image.message;
        png_image_free(&image);
        return MakeError(message);
    }
    return Status::Ok();
}

Result<Raster> PngFile::Read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::string message = path + ": " + image.message;
        png_image_free(&image);
        return MakeError(message);
    }
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return MakeError(path + ": unusable picture size");
    }
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        std::string message = path + ": " + image.message;
        png_image_free(&image);
        return MakeError(message);
    }
    Raster raster(static_cast<int>(image.width), static_cast<int>(image.height));
    const uint8_t* in = bytes.data();
    for (int y = 0; y < raster.Height(); ++y) {
        uint32_t* row = raster.MutableRow(y);
        for (int x = 0; x < raster.Width(); ++x, in += 4) {
            uint32_t a = in[3];
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    raster.MarkDirty();
    return raster;
}

Result<std::pair<int, int>> PngFile::ReadSize(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::string message = path + ": " + image.message;
        png_image_free(&image);
        return MakeError(message);
    }
    std::pair<int, int> size(static_cast<int>(image.width), static_cast<int>(image.height));
    png_image_free(&image);
    return size;
}
