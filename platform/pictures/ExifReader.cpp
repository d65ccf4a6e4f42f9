/*
 * Finds the orientation in a camera's EXIF block without copying it. The constructor checks the
 * signature, byte order and magic number and keeps a view of the TIFF part, which stays empty if a
 * check fails. Orientation then walks the first directory through Read16 and Read32, which return
 * nothing past the end, so an empty view falls through to kAsStored. The caller's bytes must
 * outlive the reader.
 */
#include "platform/pictures/ExifReader.h"

#include <algorithm>

namespace {

constexpr uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kTiffMagic = 42;
constexpr size_t kTiffHeaderBytes = 8;
constexpr size_t kEntryBytes = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

} // namespace

ExifReader::ExifReader(std::span<const uint8_t> app1Payload) {
    if (app1Payload.size() < sizeof kSignature + kTiffHeaderBytes ||
        !std::equal(std::begin(kSignature), std::end(kSignature), app1Payload.begin())) {
        return;
    }
    std::span<const uint8_t> candidate = app1Payload.subspan(sizeof kSignature);
    if (candidate[0] == 'M' && candidate[1] == 'M') {
        bigEndian = true;
    } else if (candidate[0] != 'I' || candidate[1] != 'I') {
        return;
    }
    // Must be set before the check below, because Read16 reads through this member; a wrong magic
    // number empties it again.
    tiff = candidate;
    if (Read16(2) != kTiffMagic) {
        tiff = {};
    }
}

int ExifReader::Orientation() const {
    const std::optional<uint32_t> directory = Read32(4);
    const std::optional<uint16_t> entries = directory ? Read16(*directory) : std::nullopt;
    // A directory that claims more entries than the block holds is damaged as a whole.
    if (!entries || tiff.size() - *directory - 2 < size_t{*entries} * kEntryBytes) {
        return kAsStored;
    }
    for (size_t i = 0; i < *entries; ++i) {
        const size_t entry = size_t{*directory} + 2 + i * kEntryBytes;
        if (Read16(entry) != kOrientationTag) {
            continue;
        }
        // An entry holds tag, type, count and value at offsets 0, 2, 4 and 8. A single short fills
        // the first two bytes of the value field in either byte order.
        const std::optional<uint16_t> value = Read16(entry + 8);
        const bool wellFormed = Read16(entry + 2) == kShortType && Read32(entry + 4) == 1u && value;
        return wellFormed && *value >= 1 && *value <= 8 ? *value : kAsStored;
    }
    return kAsStored;
}

std::optional<uint16_t> ExifReader::Read16(size_t at) const {
    // Compares by subtraction because at + 2 could wrap for a huge offset.
    if (at > tiff.size() || tiff.size() - at < 2) {
        return std::nullopt;
    }
    const uint16_t first = tiff[at], second = tiff[at + 1];
    return static_cast<uint16_t>(bigEndian ? first << 8 | second : second << 8 | first);
}

std::optional<uint32_t> ExifReader::Read32(size_t at) const {
    const std::optional<uint16_t> first = Read16(at);
    const std::optional<uint16_t> second = at <= SIZE_MAX - 2 ? Read16(at + 2) : std::nullopt;
    if (!first || !second) {
        return std::nullopt;
    }
    return bigEndian ? uint32_t{*first} << 16 | *second : uint32_t{*second} << 16 | *first;
}
