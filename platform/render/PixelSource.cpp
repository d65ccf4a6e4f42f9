#include "platform/render/PixelSource.h"

#include <cstring>

Status CheckPixelSource(const PixelSource& source) {
    // Named only on failure: a good source is checked on every upload, cached or not, and must not allocate.
    auto name = [&source] { return "pixels of texture " + std::to_string(source.id); };
    if (source.width <= 0 || source.height <= 0 || source.width > kMaxTextureSide ||
        source.height > kMaxTextureSide) {
        return MakeError(name() + ": size " + std::to_string(source.width) + "x" +
                         std::to_string(source.height) + " is outside 1.." + std::to_string(kMaxTextureSide));
    }
    if (source.bytesPerPixel != 1 && source.bytesPerPixel != 3 && source.bytesPerPixel != 4) {
        return MakeError(name() + ": " + std::to_string(source.bytesPerPixel) +
                         " bytes per pixel (1, 3 or 4 expected)");
    }
    if (source.stride < source.width * source.bytesPerPixel) {
        return MakeError(name() + ": stride " + std::to_string(source.stride) + " is shorter than a row of " +
                         std::to_string(source.width * source.bytesPerPixel) + " bytes");
    }
    if (source.rows == nullptr) {
        return MakeError(name() + ": no pixel data");
    }
    return Status::Ok();
}

namespace {

void CopyRow(const uint8_t* in, int width, int bytesPerPixel, uint8_t* out) {
    if (bytesPerPixel == 4) {
        std::memcpy(out, in, size_t(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x, out += 4) {
        if (bytesPerPixel == 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
            in += 3;
        } else {
            out[0] = out[1] = out[2] = 255;
            out[3] = *in++;
        }
    }
}

} // namespace

void CopyToRgbaTopRowFirst(const PixelSource& source, OverwriteBytes& out) {
    const size_t rowBytes = size_t(source.width) * 4;
    out.clear(); // written whole: growing it copies nothing
    out.resize(rowBytes * size_t(source.height));
    CopyToRgbaTopRowFirst(source, out.data(), rowBytes);
}

void CopyToRgbaTopRowFirst(const PixelSource& source, uint8_t* rows, size_t pitch) {
    for (int y = 0; y < source.height; ++y) {
        const int sourceRow = source.bottomRowFirst ? source.height - 1 - y : y;
        CopyRow(source.rows + size_t(sourceRow) * size_t(source.stride), source.width, source.bytesPerPixel,
                rows + pitch * size_t(y));
    }
}
