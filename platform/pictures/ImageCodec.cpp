/*
 * Picks the PNG or JPEG codec by signature and puts shared rules around both: size limits, buffer
 * checks and errors that start with the picture's name. ReadImageInfo comes first, since its
 * result sizes the buffer and selects the decoder in DecodeInto. DecodeUpright adds a second pass
 * that copies the pixels into a new texture when a JPEG's EXIF orientation asks for it. Encoding
 * runs the other way, making sure of decoded, non-empty pixels before a codec sees the texture.
 */
#include "platform/pictures/ImageCodec.h"

#include "platform/pictures/ExifReader.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PngCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

std::string Named(std::string_view name, std::string_view detail) {
    std::string text = name.empty() ? std::string("picture") : std::string(name);
    text += ": ";
    text += detail;
    return text;
}

size_t BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::RGB24 ? 3 : 4;
}

// Call only once both sides are known to be positive: a negative side would become a huge number
// in the cast to size_t.
size_t DecodedBytes(const ImageInfo& info) {
    return static_cast<size_t>(info.width) * static_cast<size_t>(info.height) *
           BytesPerPixel(info.DecodedFormat());
}

// The order matters: the sides are checked for being positive and within the limit before
// DecodedBytes multiplies them. The byte limit is inclusive, so 8192x8192 in RGBA, exactly 256
// MiB, passes that last check.
Status CheckLimits(const ImageInfo& info) {
    std::string size = std::to_string(info.width) + "x" + std::to_string(info.height);
    if (info.width < 1 || info.height < 1) {
        return MakeError("picture size " + size + " is empty");
    }
    if (info.width > Texture::kMaxDimension || info.height > Texture::kMaxDimension) {
        return MakeError("picture size " + size + " exceeds the limit of " +
                         std::to_string(Texture::kMaxDimension) + " pixels a side");
    }
    if (DecodedBytes(info) > ImageCodec::kMaxDecodedBytes) {
        return MakeError("picture size " + size + " needs more than " +
                         std::to_string(ImageCodec::kMaxDecodedBytes >> 20) + " MiB decoded");
    }
    return Status::Ok();
}

Status NeedPixels(const Texture& texture) {
    // Comes before the size check and before the encoders read the texture's data; its error goes
    // back unchanged.
    if (Status decoded = texture.EnsureDecoded(); !decoded) {
        return decoded;
    }
    if (texture.width() == 0 || texture.height() == 0) {
        return MakeError(Named(texture.name(), "cannot encode an empty texture"));
    }
    return Status::Ok();
}

// How an EXIF orientation maps the shown picture onto the stored one, in columns and rows counted
// from the stored top-left: where the shown top-left pixel comes from, and the stored steps for one
// pixel right and one pixel down in the shown picture.
struct Turn {
    bool swapsSides;
    bool fromLastColumn;
    bool fromLastRow;
    int rightColumns, rightRows;
    int downColumns, downRows;
};

// Indexed by orientation minus one, so the order of the rows is part of the meaning. Where sides
// swap, a step right in the shown picture moves along stored rows and a step down moves along
// stored columns.
constexpr std::array<Turn, 8> kTurns = {{
    {false, false, false, 1, 0, 0, 1}, // 1: as stored
    {false, true, false, -1, 0, 0, 1}, // 2: mirrored left to right
    {false, true, true, -1, 0, 0, -1}, // 3: half turn
    {false, false, true, 1, 0, 0, -1}, // 4: mirrored top to bottom
    {true, false, false, 0, 1, 1, 0},  // 5: mirrored along the leading diagonal
    {true, false, true, 0, -1, 1, 0},  // 6: stored a quarter turn anticlockwise, shown turned clockwise
    {true, true, true, 0, -1, -1, 0},  // 7: mirrored along the other diagonal
    {true, true, false, 0, 1, -1, 0},  // 8: stored a quarter turn clockwise, shown turned anticlockwise
}};

// Turns the table's steps into byte offsets and walks the stored buffer while filling the shown
// one from its top row. For orientation 6 and a stored 4x2 RGB picture, the shown one is 2x4:
// start is 0 (the stored bottom-left pixel), right is plus one stride and down is plus 3 bytes.
// The top row thus reads the stored bottom-left pixel, then the top-left one. The orientation must
// be 1 to 8, as it indexes the table unchecked.
Texture TurnUpright(const Texture& stored, int orientation) {
    const Turn& turn = kTurns[static_cast<size_t>(orientation - 1)];
    const int width = turn.swapsSides ? stored.height() : stored.width();
    const int height = turn.swapsSides ? stored.width() : stored.height();
    Texture shown(width, height, stored.format(), stored.name());
    const auto pixel = static_cast<ptrdiff_t>(stored.BytesPerPixel());
    const auto storedStride = static_cast<ptrdiff_t>(stored.RowStride());
    // Texture rows run bottom up: a stored row further down is one stride nearer the buffer's start.
    const auto offset = [&](ptrdiff_t column, ptrdiff_t row) {
        return (stored.height() - 1 - row) * storedStride + column * pixel;
    };
    const ptrdiff_t start =
        offset(turn.fromLastColumn ? stored.width() - 1 : 0, turn.fromLastRow ? stored.height() - 1 : 0);
    // Differences of two offsets, so a step of -1 gives a signed distance even though that
    // position itself lies outside the picture.
    const ptrdiff_t right = offset(turn.rightColumns, turn.rightRows) - offset(0, 0);
    const ptrdiff_t down = offset(turn.downColumns, turn.downRows) - offset(0, 0);
    const uint8_t* from = stored.Data();
    uint8_t* to = shown.MutableData();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = to + static_cast<size_t>(height - 1 - y) * shown.RowStride();
        // Kept as an offset, not a pointer, because it steps outside the buffer after the last
        // pixel of some rows.
        ptrdiff_t at = start + y * down;
        for (int x = 0; x < width; ++x, at += right) {
            std::memcpy(row + static_cast<size_t>(x) * static_cast<size_t>(pixel), from + at,
                        static_cast<size_t>(pixel));
        }
    }
    return shown;
}

} // namespace

Result<ImageInfo> ImageCodec::ReadImageInfo(std::span<const uint8_t> bytes, std::string_view nameForErrors) {
    if (bytes.empty()) {
        return MakeError(Named(nameForErrors, "empty file"));
    }
    Result<ImageInfo> info = PngCodec::HasSignature(bytes) ? PngCodec::ReadInfo(bytes)
                             : JpegCodec::HasSignature(bytes)
                                 ? JpegCodec::ReadInfo(bytes)
                                 : Result<ImageInfo>(MakeError("not a PNG or JPEG picture"));
    if (!info) {
        return MakeError(Named(nameForErrors, info.error()));
    }
    // Checked on the header alone, so an oversized picture is turned down before a pixel buffer is
    // allocated for it.
    if (Status limits = CheckLimits(*info); !limits) {
        return MakeError(Named(nameForErrors, limits.error()));
    }
    return info;
}

size_t ImageCodec::DecodeRoom(const ImageInfo& info) {
    // A PNG's rows inflate with a filter byte each.
    return DecodedBytes(info) + (info.fileType == ImageFileType::Png ? static_cast<size_t>(info.height) : 0);
}

Status ImageCodec::DecodeInto(std::span<const uint8_t> bytes, std::string_view nameForErrors,
                              const ImageInfo& info, std::span<uint8_t> out) {
    // The limits are tested first so that DecodedBytes never multiplies sides out of range. Only
    // the picture's own bytes are demanded, not DecodeRoom's extra ones. The JPEG decoder merely
    // asserts its buffer size, so this check is what holds in builds without asserts.
    if (!CheckLimits(info).ok() || out.size() < DecodedBytes(info)) {
        return MakeError(Named(nameForErrors, "decode buffer does not fit the picture"));
    }
    Status status = info.fileType == ImageFileType::Png ? PngCodec::Decode(bytes, info, out)
                                                        : JpegCodec::Decode(bytes, info, out);
    if (!status) {
        return MakeError(Named(nameForErrors, status.error()));
    }
    return Status::Ok();
}

Result<Texture> ImageCodec::DecodeImage(std::span<const uint8_t> bytes, std::string_view nameForErrors) {
    Result<ImageInfo> info = ReadImageInfo(bytes, nameForErrors);
    if (!info) {
        // The error already carries the picture's name from ReadImageInfo; naming it again would
        // double the prefix.
        return MakeError(info.error());
    }
    return Texture::Decode(bytes, nameForErrors, *info);
}

Result<Texture> ImageCodec::DecodeUpright(std::span<const uint8_t> bytes, std::string_view nameForErrors) {
    AM_TRY_ASSIGN(Texture stored, DecodeImage(bytes, nameForErrors));
    // Only JPEGs are searched for an orientation; a PNG comes back as stored. ReadOrientation
    // yields 1 to 8, which keeps the table index in TurnUpright within range.
    const int orientation =
        JpegCodec::HasSignature(bytes) ? JpegCodec::ReadOrientation(bytes) : ExifReader::kAsStored;
    if (orientation == ExifReader::kAsStored) {
        return stored;
    }
    return TurnUpright(stored, orientation);
}

Result<std::vector<uint8_t>> ImageCodec::EncodePng(const Texture& texture, PngOptions options) {
    AM_TRY(NeedPixels(texture));
    Result<std::vector<uint8_t>> bytes = PngCodec::Encode(texture, options);
    if (!bytes) {
        return MakeError(Named(texture.name(), bytes.error()));
    }
    return bytes;
}

Result<std::vector<uint8_t>> ImageCodec::EncodeJpeg(const Texture& texture, int quality) {
    AM_TRY(NeedPixels(texture));
    // Out-of-range quality is pulled to the nearest end and not refused: 0 becomes 1 and 150
    // becomes 100.
    Result<std::vector<uint8_t>> bytes = JpegCodec::Encode(texture, std::clamp(quality, 1, 100));
    if (!bytes) {
        return MakeError(Named(texture.name(), bytes.error()));
    }
    return bytes;
}
