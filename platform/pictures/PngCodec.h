#pragma once
// PngCodec: libpng behind plain calls, for ImageCodec. Each libpng call that can raise an error runs
// in a small frame that catches libpng's error jump and holds no C++ object, so a bad file only ever
// jumps over C frames. Errors carry the detail only; ImageCodec names the file.

#include "platform/pictures/ImageCodec.h"

#include <span>

class PngCodec {
  public:
    static bool HasSignature(std::span<const uint8_t> bytes);
    // IHDR fields and whether the colour type or a tRNS chunk gives alpha; reads chunk headers only.
    static Result<ImageInfo> ReadInfo(std::span<const uint8_t> bytes);
    // Any colour type and bit depth to 8-bit RGBA rows, bottom row first, into `out`: by the direct
    // decoder when it takes the file, else by libpng.
    static Status Decode(std::span<const uint8_t> bytes, const ImageInfo& info, std::span<uint8_t> out);
    // The same by libpng alone, the reference the direct decoder is checked against.
    static Status DecodeWithLibpng(std::span<const uint8_t> bytes, const ImageInfo& info,
                                   std::span<uint8_t> out);
    // The decoded texture as 8-bit RGB or RGBA.
    static Result<std::vector<uint8_t>> Encode(const Texture& texture, const PngOptions& options);
};
