#pragma once
// ExifReader: the one fact the app takes from a camera's EXIF block, the orientation it recorded, read
// from the payload of a JPEG's APP1 segment ("Exif\0\0" and a TIFF structure in either byte order).
// Every offset in the block is checked against its end: a damaged block reads as "as stored".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ExifReader {
  public:
    // Orientation values as EXIF numbers them: 1 shows the rows as stored, 2..8 are the three turns,
    // the two mirrors and the mirrors along the diagonals.
    static constexpr int kAsStored = 1;

    explicit ExifReader(std::span<const uint8_t> app1Payload);

    // False for other APP1 blocks (XMP) and for a block without a readable TIFF header.
    bool IsExif() const { return !tiff.empty(); }
    // The first picture's orientation tag, 1..8; kAsStored when it is missing, of another type, out of
    // range or beyond the block's end.
    int Orientation() const;

  private:
    std::optional<uint16_t> Read16(size_t at) const;
    std::optional<uint32_t> Read32(size_t at) const;

    std::span<const uint8_t> tiff;
    bool bigEndian = false;
};
