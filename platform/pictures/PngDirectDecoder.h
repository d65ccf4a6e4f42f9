#pragma once
// PngDirectDecoder: the PNG layout the app's own pictures use (8-bit RGB or RGBA, not interlaced, no
// palette or transparency chunk), inflated with libdeflate and unfiltered here, several times faster
// than libpng's zlib path on large pictures. It only takes files it can check to the end of their
// image data (every critical chunk's CRC, the zlib checksum, exactly the expected rows); anything else
// it declines, and the caller hands the file to libpng, which then gives the pixels or the error.

#include <cstdint>
#include <span>

class PngDirectDecoder {
  public:
    // True when the picture was decoded into the start of `out` as 8-bit RGBA rows, bottom row first
    // (`out` holds at least width × height × 4 bytes; with `height` bytes more an RGBA picture is
    // inflated and unfiltered right there, without a buffer of its own). False when declined; `out`
    // may then hold anything.
    static bool TryDecode(std::span<const uint8_t> bytes, int width, int height, std::span<uint8_t> out);
};
