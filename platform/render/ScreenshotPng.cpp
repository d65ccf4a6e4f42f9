#include "platform/render/ScreenshotPng.h"

#include "platform/render/PngFilterChoice.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// `stride` bytes from one file row to the next: negative when the buffer holds the bottom row first.
Status WriteRgbaPng(const std::string& path, int width, int height, const uint8_t* rows, int stride) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, rows, stride, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        return MakeError("Screenshot " + path + ": " + reason);
    }
    return Status::Ok();
}

bool Fits(int width, int height, size_t bytes) {
    return width > 0 && height > 0 && bytes == size_t(width) * size_t(height) * 4;
}

// Rows per read of the screen: a few hundred KiB, so that the buffer stays in cache.
constexpr int kBandRows = 64;

struct PngFailure {
    std::string message;
    Status readError = Status::Ok();
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's flag for a filter number.
int FilterFlag(int filter) {
    constexpr int kFlags[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                              PNG_FILTER_PAETH};
    return kFlags[filter];
}

// The layout png_image_write_to_file gives 8-bit RGBA: the header, sRGB with perceptual intent, the
// rows with libpng's default filters and compression, the end. libpng tries all five filters on the
// first row itself (and keeps the row above from then on); every later row is told the filter that
// libpng's own trial would pick (PngFilterChoice), which spares it four filterings and sums a row.
// `buffer` holds a row, then a band of rows: the row above the band, then the band. Only plain
// values live across the jump back from an error.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height, uint8_t* buffer,
               const ReadBand* readBand, PngFailure* failure) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    const size_t rowBytes = size_t(width) * 4;
    // One pixel wide or high, libpng drops filters of its own accord: it chooses alone.
    const bool choose = width > 1 && height > 1;
    uint8_t* band = buffer + rowBytes;
    for (int first = 0; first < height; first += kBandRows) {
        const int rows = std::min(kBandRows, height - first);
        if (first > 0) {
            std::memcpy(buffer, band + size_t(kBandRows - 1) * rowBytes, rowBytes);
        }
        failure->readError = (*readBand)(first, rows, band);
        if (!failure->readError) {
            return false;
        }
        for (int r = 0; r < rows; ++r) {
            const uint8_t* row = band + size_t(r) * rowBytes;
            if (choose && first + r > 0) {
                png_set_filter(png, PNG_FILTER_TYPE_BASE,
                               FilterFlag(PngFilterChoice::ForRgbaRow(row, row - rowBytes, rowBytes)));
            }
            png_write_row(png, row);
        }
    }
    png_write_end(png, info);
    return true;
}

} // namespace
Status WriteScreenshotPng(const std::string& path, const PixelImage& image) {
    if (!Fits(image.width, image.height, image.rgba.size())) {
        return MakeError("Screenshot " + path + ": the picture has no pixels");
    }
    // A negative stride tells libpng the buffer holds the bottom row first.
    return WriteRgbaPng(path, image.width, image.height, image.rgba.data(), -image.width * 4);
}

Status WriteScreenshotPngInBands(const std::string& path, int width, int height, OverwriteBytes& buffer,
                                 const ReadBand& readBand) {
    if (width <= 0 || height <= 0) {
        return MakeError("Screenshot " + path + ": the picture has no pixels");
    }
    buffer.clear(); // nothing of it is kept: growing it copies nothing
    buffer.resize(size_t(width) * 4 * size_t(std::min(kBandRows, height) + 1));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return MakeError("Screenshot " + path + ": " + std::strerror(errno));
    }
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool written =
        info != nullptr && WriteRows(png, info, file, width, height, buffer.data(), &readBand, &failure);
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return Status::Ok();
    }
    std::remove(path.c_str());
    if (!failure.readError) {
        return MakeError("Screenshot " + path + ": " + failure.readError.error());
    }
    return MakeError("Screenshot " + path + ": " +
                     (failure.message.empty() ? std::string("cannot write the file") : failure.message));
}
