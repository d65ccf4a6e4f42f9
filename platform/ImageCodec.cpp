#include "platform/ImageCodec.h"

#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

#include <algorithm>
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

size_t DecodedBytes(const ImageInfo& info) {
    return static_cast<size_t>(info.width) * static_cast<size_t>(info.height) *
           BytesPerPixel(info.DecodedFormat());
}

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
    if (Status decoded = texture.EnsureDecoded(); !decoded) {
        return decoded;
    }
    if (texture.width() == 0 || texture.height() == 0) {
        return MakeError(Named(texture.name(), "cannot encode an empty texture"));
    }
    return Status::Ok();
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
        return MakeError(info.error());
    }
    Texture texture(info->width, info->height, info->DecodedFormat());
    std::span<uint8_t> pixels(texture.MutableData(), DecodedBytes(*info));
    AM_TRY(DecodeInto(bytes, nameForErrors, *info, pixels));
    return texture;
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
    Result<std::vector<uint8_t>> bytes = JpegCodec::Encode(texture, std::clamp(quality, 1, 100));
    if (!bytes) {
        return MakeError(Named(texture.name(), bytes.error()));
    }
    return bytes;
}
