#pragma once
// JpegCodec: libjpeg-turbo behind plain calls, for ImageCodec. As with PNG, every libjpeg call that
// can raise an error runs in a small frame that catches the error jump and holds no C++ object.
// Corrupt-data warnings (a truncated file, bad Huffman codes, stray bytes among the coded pixels)
// count as errors, so a damaged picture is refused rather than shown half grey or garbled. Errors
// carry the detail only; ImageCodec names the file.

#include "platform/pictures/ImageCodec.h"

#include <span>

class JpegCodec {
  public:
    static bool HasSignature(std::span<const uint8_t> bytes);
    // Size from the frame header; reads the markers up to the first scan.
    static Result<ImageInfo> ReadInfo(std::span<const uint8_t> bytes);
    // The orientation the camera recorded in the first EXIF block (ExifReader's numbers); as stored
    // when there is none or the headers do not read.
    static int ReadOrientation(std::span<const uint8_t> bytes);
    // 8-bit RGB rows (grey pictures expanded), bottom row first, into `out`.
    static Status Decode(std::span<const uint8_t> bytes, const ImageInfo& info, std::span<uint8_t> out);
    // The decoded texture (RGB, or RGBA with alpha dropped) as a baseline JPEG, quality 1..100.
    static Result<std::vector<uint8_t>> Encode(const Texture& texture, int quality);
};
