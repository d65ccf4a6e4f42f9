#pragma once
// ImageCodec: PNG (libpng) and JPEG (libjpeg-turbo) reading and writing for textures. The file type is
// told by its signature. Decoding writes rows straight into the texture's buffer, bottom row first.
// Every failure on bad bytes (truncated, corrupt, unknown, too large) is an error naming the file.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class ImageFileType { Png, Jpeg };

struct ImageInfo {
    int width = 0;
    int height = 0;
    // PNG with an alpha channel or a transparency chunk; never for JPEG.
    bool hasAlpha = false;
    ImageFileType fileType = ImageFileType::Png;

    // What decoding produces: RGBA32 for every PNG (opaque ones get alpha 1), RGB24 for JPEG.
    TextureFormat DecodedFormat() const {
        return fileType == ImageFileType::Png ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    }
};

enum class PngFilter { Default, None, Sub, Up, Average, Paeth };

struct PngOptions {
    int compressionLevel = 6;              // zlib level 0..9
    PngFilter filter = PngFilter::Default; // Default lets libpng choose per row
};

class ImageCodec {
  public:
    // Largest decoded buffer accepted (width * height * bytes per pixel), against decompression bombs.
    static constexpr size_t kMaxDecodedBytes = size_t{256} << 20;

    // Size and alpha from the header only; no pixel is decoded.
    static Result<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes,
                                           std::string_view nameForErrors = {});
    static Result<Texture> DecodeImage(std::span<const uint8_t> bytes, std::string_view nameForErrors = {});
    // A picture from outside the app, such as a photo picked from the gallery: decoded as above, then
    // turned and mirrored as the camera's EXIF orientation says, so that it shows the right way up
    // (width and height swap for the quarter turns). No EXIF block, or a damaged one: as stored.
    static Result<Texture> DecodeUpright(std::span<const uint8_t> bytes, std::string_view nameForErrors = {});
    // Decodes into `out`, laid out as a texture of info's size and DecodedFormat(), bottom row first.
    // `info` must come from ReadImageInfo on the same bytes. Bytes of `out` beyond the picture's are
    // working room: given DecodeRoom(info) bytes in all, a PNG decodes in place, with no buffer of
    // its own to fill; they hold nothing afterwards.
    static size_t DecodeRoom(const ImageInfo& info);
    static Status DecodeInto(std::span<const uint8_t> bytes, std::string_view nameForErrors,
                             const ImageInfo& info, std::span<uint8_t> out);

    // 8-bit RGB or RGBA PNG of the texture (as its format), top row first as PNG files go.
    static Result<std::vector<uint8_t>> EncodePng(const Texture& texture, PngOptions options = {});
    // Baseline JPEG, quality 1..100; alpha is dropped.
    static Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality = 90);
};
