/*
 * Holds pictures as rows of bytes and turns encoded bytes into pixels only when something needs
 * them. FromEncoded, or Awaiting followed by Arrive, leaves a PendingDecode behind; Materialise,
 * which readers such as Data and GetPixels call first, takes it out, decodes through
 * DecodeIntoFresh and reports through FinishDecode. DecodeAll runs the same two steps for many
 * textures, the first on workers and the second on the calling thread. The state of a texture lies
 * in pending, awaiting and decodeError, and SetPixels and LoadImage, which replace the whole
 * picture, reset all three.
 */
#include "platform/pictures/Texture.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/threads/ParallelFor.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// Four channels converted at once (GCC and Clang vector types): exactly level / 255 per channel, as
// fast at -O2 as at -O3, where a table lookup loop gets vectorised into something slower.
using Levels4 = uint8_t __attribute__((vector_size(4)));
using Floats4 = float __attribute__((vector_size(16)));
// StoreLevels copies four floats over a whole RgbaColor, so the sizes must match. The fields must
// also lie in the order r, g, b, a, which this assertion cannot check.
static_assert(sizeof(Floats4) == sizeof(RgbaColor) && std::is_trivially_copyable_v<RgbaColor>);

// Copying with memcpy spares the target the 16-byte alignment a direct vector store would assume.
// A level of 51 becomes 51 / 255 = 0.2.
inline void StoreLevels(Levels4 levels, RgbaColor* target) {
    Floats4 channels = __builtin_convertvector(levels, Floats4) / 255.0f;
    std::memcpy(static_cast<void*>(target), &channels, sizeof channels);
}

// Where one destination column (or row) samples the source: between i0 and i1, weight f toward i1.
struct Tap {
    int i0 = 0;
    int i1 = 0;
    float f = 0;
};

// Pixel centres map onto pixel centres; samples beyond the first and last centre take the edge pixel.
std::vector<Tap> BilinearTaps(int sourceSize, int targetSize) {
    // Needs sourceSize of at least 1, or the clamp below gets an upper bound under its lower one.
    // Shrinking 4 pixels to 2 gives positions 2/4 = 0.5 and 10/4 = 2.5, so each target pixel
    // averages two source pixels. Growing 2 to 4 starts at -2/8 = -0.25, which clamps to 0.
    std::vector<Tap> taps(static_cast<size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        // (i + 0.5) * source / target - 0.5, as one exact fraction before rounding to float.
        int64_t numerator = (2 * int64_t{i} + 1) * sourceSize - targetSize;
        float s = static_cast<float>(numerator) / static_cast<float>(2 * int64_t{targetSize});
        s = std::clamp(s, 0.0f, static_cast<float>(sourceSize - 1));
        // Truncation equals rounding down here because s is no longer negative. On the last source
        // pixel i0 + 1 would lie outside, so i1 stays on i0, where f is 0.
        int i0 = static_cast<int>(s);
        taps[static_cast<size_t>(i)] = {i0, std::min(i0 + 1, sourceSize - 1), s - static_cast<float>(i0)};
    }
    return taps;
}

void ResampleBilinear(const uint8_t* source, int sourceWidth, int sourceHeight, int channels, uint8_t* target,
                      int targetWidth, int targetHeight) {
    // The taps depend only on the sizes, so they are worked out once per axis instead of once per
    // pixel.
    std::vector<Tap> columns = BilinearTaps(sourceWidth, targetWidth);
    std::vector<Tap> rows = BilinearTaps(sourceHeight, targetHeight);
    size_t sourceStride = static_cast<size_t>(sourceWidth) * static_cast<size_t>(channels);
    for (const Tap& row : rows) {
        const uint8_t* lower = source + static_cast<size_t>(row.i0) * sourceStride;
        const uint8_t* upper = source + static_cast<size_t>(row.i1) * sourceStride;
        for (const Tap& column : columns) {
            size_t a = static_cast<size_t>(column.i0 * channels);
            size_t b = static_cast<size_t>(column.i1 * channels);
            for (int c = 0; c < channels; ++c) {
                // Blends along the row first, then between the two rows; levels 10 and 20 with f
                // 0.25 give 12.5. The 0.5 added at the end makes the truncating cast round to
                // nearest.
                float bottom = lower[a] + (lower[b] - lower[a]) * column.f;
                float top = upper[a] + (upper[b] - upper[a]) * column.f;
                *target++ = static_cast<uint8_t>(bottom + (top - bottom) * row.f + 0.5f);
                ++a;
                ++b;
            }
        }
    }
}

} // namespace

// Held by shared pointer so that the bytes can outlive the texture's own hold on them:
// PendingSource hands out a second owner, and a running decode keeps one.
struct Texture::PendingDecode {
    std::vector<uint8_t> bytes;
    std::string origin;
    ImageInfo info;
};

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : formatValue(format), nameValue(std::move(name)) {
    assert(width >= 0 && width <= kMaxDimension && height >= 0 && height <= kMaxDimension &&
           "Texture size out of range: check sizes from outside data before creating a texture");
    // With assertions compiled out the clamp still bounds the allocation: -5 becomes 0 and 20000
    // becomes 16384.
    widthValue = std::clamp(width, 0, kMaxDimension);
    heightValue = std::clamp(height, 0, kMaxDimension);
    Allocate();
}

Texture Texture::ForOverwrite(int width, int height, TextureFormat format, std::string name) {
    assert(width >= 0 && width <= kMaxDimension && height >= 0 && height <= kMaxDimension &&
           "Texture size out of range: check sizes from outside data before creating a texture");
    Texture texture;
    texture.widthValue = std::clamp(width, 0, kMaxDimension);
    texture.heightValue = std::clamp(height, 0, kMaxDimension);
    texture.formatValue = format;
    texture.nameValue = std::move(name);
    texture.AllocateForOverwrite();
    return texture;
}

Result<Texture> Texture::FromEncoded(std::vector<uint8_t> bytes, std::string name, std::string origin) {
    // Has to come before the name is moved into the texture further down.
    if (origin.empty()) {
        origin = name;
    }
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(bytes, origin);
    if (!info) {
        return MakeError(info.error());
    }
    Texture texture;
    texture.widthValue = info->width;
    texture.heightValue = info->height;
    texture.formatValue = info->DecodedFormat();
    texture.nameValue = std::move(name);
    // The pixel buffer stays empty from here until Materialise or SetPixels sizes it, so code that
    // touches `pixels` directly must go through one of them first.
    texture.pending =
        std::make_shared<PendingDecode>(PendingDecode{std::move(bytes), std::move(origin), *info});
    return texture;
}

Texture Texture::Awaiting(int width, int height, TextureFormat format, std::string name, std::string origin) {
    // The ordinary constructor allocates zeroed pixels, which is what lets accessors read this
    // texture before its bytes come.
    Texture texture(width, height, format, std::move(name));
    texture.awaiting = true;
    texture.awaitedOrigin = origin.empty() ? texture.nameValue : std::move(origin);
    return texture;
}

Status Texture::Arrive(std::vector<uint8_t> bytes) {
    // SetPixels and LoadImage end the wait as well, so bytes that come after them are dropped and
    // do not overwrite the newer picture.
    if (!awaiting) {
        return Status::Ok();
    }
    Result<ImageInfo> info = ReadListed(bytes, widthValue, heightValue, formatValue, awaitedOrigin);
    if (!info) {
        Miss(info.error());
        return MakeError(info.error());
    }
    awaiting = false;
    pending =
        std::make_shared<PendingDecode>(PendingDecode{std::move(bytes), std::move(awaitedOrigin), *info});
    Touch();
    return Status::Ok();
}

Result<ImageInfo> Texture::ReadListed(std::span<const uint8_t> bytes, int width, int height,
                                      TextureFormat format, const std::string& origin) {
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(bytes, origin);
    // A picture that differs from its listing is refused, because Arrive keeps the size and format
    // the texture already announced and the decode must fill exactly that.
    if (info && (info->width != width || info->height != height || info->DecodedFormat() != format)) {
        info = MakeError(origin + " is " + std::to_string(info->width) + "x" + std::to_string(info->height) +
                         ", not the " + std::to_string(width) + "x" + std::to_string(height) +
                         " picture it was listed as");
    }
    return info;
}

void Texture::Miss(const std::string& error) {
    if (!awaiting) {
        return;
    }
    // Storing the error makes the failure permanent for EnsureDecoded. The decode observer is not
    // called, since no decode ran.
    awaiting = false;
    decodeError = error;
    Log::Error(decodeError);
}

void Texture::SetDecodeObserver(std::function<void(const Status&)> observer) {
    decodeObserver = std::move(observer);
}

std::optional<Texture::EncodedSource> Texture::PendingSource() const {
    if (!pending) {
        return std::nullopt;
    }
    // The span points into the PendingDecode that the first member shares, so it stays valid even
    // after this texture decodes or drops its own pointer.
    return EncodedSource{pending, pending->bytes, pending->origin};
}

Status Texture::EnsureDecoded() const {
    if (awaiting) {
        return MakeError(awaitedOrigin + " is still being fetched");
    }
    // Does nothing when the decode has already run; decodeError then still holds that run's
    // outcome.
    Materialise();
    if (!decodeError.empty()) {
        return MakeError(decodeError);
    }
    return Status::Ok();
}

void Texture::Materialise() const {
    if (!pending) {
        return;
    }
    // Taken out before decoding, so that an observer which reads this texture from FinishDecode
    // finds nothing pending and does not start a second decode. The local pointer keeps the bytes
    // alive meanwhile.
    std::shared_ptr<PendingDecode> source = std::move(pending);
    pending.reset();
    FinishDecode(DecodeIntoFresh(pixels, source->bytes, source->origin, source->info));
}

Result<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string_view nameForErrors,
                                const ImageInfo& info) {
    Texture texture;
    texture.widthValue = info.width;
    texture.heightValue = info.height;
    texture.formatValue = info.DecodedFormat();
    // Bypasses FinishDecode: a failure goes back to the caller without being logged, and the
    // result carries no name.
    AM_TRY(DecodeIntoFresh(texture.pixels, bytes, nameForErrors, info));
    return texture;
}

// The buffer's first touches happen in the decoder's own writes, on the thread that decodes.
Status Texture::DecodeIntoFresh(OverwriteBytes& pixels, std::span<const uint8_t> bytes,
                                std::string_view nameForErrors, const ImageInfo& info) {
    // Emptied first so that growing the buffer has no old bytes to carry over.
    pixels.clear();
    pixels.resize(ImageCodec::DecodeRoom(info));
    const Status status = ImageCodec::DecodeInto(bytes, nameForErrors, info, pixels);
    // Cuts off the decoder's working room, after a failure too, so the buffer matches the size the
    // accessors index by: 100x50 ends at 15000 bytes in RGB24 and 20000 in RGBA32.
    pixels.resize(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) *
                  (info.DecodedFormat() == TextureFormat::RGB24 ? 3 : 4));
    return status;
}

void Texture::FinishDecode(const Status& status) const {
    if (!status) {
        // Rows decoded before the fault stay out: a failed picture reads uniformly transparent.
        std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        decodeError = status.error();
        Log::Error(decodeError);
    }
    if (decodeObserver) {
        decodeObserver(status);
    }
}

void Texture::DecodeAll(std::span<const Texture* const> textures, unsigned threads) {
    struct Job {
        const Texture* texture;
        std::shared_ptr<PendingDecode> source;
        Status status = Status::Ok();
    };
    std::vector<Job> jobs;
    for (const Texture* texture : textures) {
        const bool listed =
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.texture == texture; });
        // Null entries, repeats and textures with nothing pending are skipped, so no two jobs
        // share a pixel buffer.
        if (texture && texture->pending && !listed) {
            jobs.push_back({texture, std::move(texture->pending)});
            texture->pending.reset();
        }
    }
    // Taken largest first, so that the longest decode starts at once instead of after the others.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Decoded bytes stand in for decoding time: 1000x1000 counts 4,000,000 in RGBA32 and 3,000,000
    // in RGB24.
    const auto size = [&jobs](size_t i) {
        return jobs[i].texture->RowStride() * static_cast<size_t>(jobs[i].texture->heightValue);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(a) > size(b); });
    // Each worker writes only the pixels and status of the jobs it takes; the rest stays here. The
    // buffers are made there too, so that the first touches of megabytes of fresh memory run on
    // every core; they are not cleared, the decoders write every pixel or fail.
    ParallelFor::Run(jobs.size(), threads, [&](size_t i, unsigned) {
        Job& job = jobs[order[i]];
        job.status =
            DecodeIntoFresh(job.texture->pixels, job.source->bytes, job.source->origin, job.source->info);
    });
    // Runs in the order the textures were listed, not in the order they were decoded, and on the
    // calling thread, so observers need no locking against the workers.
    for (const Job& job : jobs) {
        job.texture->FinishDecode(job.status);
    }
}

void Texture::Allocate() {
    pixels.assign(RowStride() * static_cast<size_t>(heightValue), 0);
}

void Texture::AllocateForOverwrite() {
    pixels.clear();
    pixels.resize(RowStride() * static_cast<size_t>(heightValue));
}

std::vector<RgbaColor> Texture::GetPixels() const {
    std::vector<RgbaColor> out;
    GetPixels(out);
    return out;
}

void Texture::GetPixels(std::vector<RgbaColor>& out) const {
    Materialise();
    size_t count = static_cast<size_t>(widthValue) * static_cast<size_t>(heightValue);
    out.resize(count);
    const uint8_t* source = pixels.data();
    RgbaColor* target = out.data();
    if (formatValue == TextureFormat::RGBA32) {
        for (size_t i = 0; i < count; ++i, source += 4) {
            Levels4 levels;
            std::memcpy(&levels, source, sizeof levels);
            StoreLevels(levels, target + i);
        }
    } else {
        for (size_t i = 0; i < count; ++i, source += 3) {
            // The filled-in 255 divides to exactly 1, the alpha promised for RGB24.
            StoreLevels(Levels4{source[0], source[1], source[2], 255}, target + i);
        }
    }
}

bool Texture::SetPixels(std::span<const RgbaColor> colors) {
    size_t count = static_cast<size_t>(widthValue) * static_cast<size_t>(heightValue);
    if (colors.size() != count) {
        Log::Error("SetPixels on texture " + nameValue + ": " + std::to_string(colors.size()) +
                   " pixels given for " + std::to_string(widthValue) + "x" + std::to_string(heightValue));
        return false;
    }
    // The buffer may still be empty here, so it is sized before the writes below. An awaiting
    // texture already has its full buffer.
    if (pending) {
        // Every pixel is replaced: the encoded picture need not be decoded at all.
        pending.reset();
        AllocateForOverwrite();
    }
    awaiting = false;
    decodeError.clear();
    uint8_t* target = pixels.data();
    if (formatValue == TextureFormat::RGBA32) {
        for (const RgbaColor& c : colors) {
            *target++ = Color32::ToByte(c.r);
            *target++ = Color32::ToByte(c.g);
            *target++ = Color32::ToByte(c.b);
            *target++ = Color32::ToByte(c.a);
        }
    } else {
        for (const RgbaColor& c : colors) {
            *target++ = Color32::ToByte(c.r);
            *target++ = Color32::ToByte(c.g);
            *target++ = Color32::ToByte(c.b);
        }
    }
    Touch();
    return true;
}

RgbaColor Texture::GetPixel(int x, int y) const {
    // Without this the clamps below would get an upper bound of -1, which std::clamp does not
    // allow.
    if (widthValue == 0 || heightValue == 0) {
        return RgbaColor::clear;
    }
    Materialise();
    x = std::clamp(x, 0, widthValue - 1);
    y = std::clamp(y, 0, heightValue - 1);
    // In a 4x2 RGB24 texture the pixel (2, 1) starts at byte 1 * 12 + 2 * 3 = 18.
    const uint8_t* p =
        pixels.data() + static_cast<size_t>(y) * RowStride() + static_cast<size_t>(x * BytesPerPixel());
    uint8_t alpha = formatValue == TextureFormat::RGBA32 ? p[3] : 255;
    return Color32{p[0], p[1], p[2], alpha}.ToColor();
}

void Texture::SetPixel(int x, int y, RgbaColor color) {
    if (x < 0 || y < 0 || x >= widthValue || y >= heightValue) {
        return;
    }
    // Decoding has to come before the write, or a later decode would replace the whole buffer and
    // lose this pixel.
    Materialise();
    uint8_t* p =
        pixels.data() + static_cast<size_t>(y) * RowStride() + static_cast<size_t>(x * BytesPerPixel());
    p[0] = Color32::ToByte(color.r);
    p[1] = Color32::ToByte(color.g);
    p[2] = Color32::ToByte(color.b);
    if (formatValue == TextureFormat::RGBA32) {
        p[3] = Color32::ToByte(color.a);
    }
    Touch();
}

const uint8_t* Texture::Data() const {
    Materialise();
    return pixels.data();
}

uint8_t* Texture::MutableData() {
    Materialise();
    Touch();
    return pixels.data();
}

Status Texture::Resize(int newWidth, int newHeight) {
    if (newWidth < 1 || newHeight < 1 || newWidth > kMaxDimension || newHeight > kMaxDimension) {
        return MakeError("cannot resize texture " + nameValue + " to " + std::to_string(newWidth) + "x" +
                         std::to_string(newHeight) + ": each side must be 1.." +
                         std::to_string(kMaxDimension));
    }
    // Refuses awaiting and failed textures before anything changes, so their placeholder pixels
    // are never resampled.
    if (Status decoded = EnsureDecoded(); !decoded) {
        return decoded;
    }
    if (newWidth == widthValue && newHeight == heightValue) {
        return Status::Ok();
    }
    // A separate buffer is needed because the resampler keeps reading old pixels while it writes
    // new ones.
    OverwriteBytes resized(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) *
                           static_cast<size_t>(BytesPerPixel()));
    if (widthValue > 0 && heightValue > 0) {
        ResampleBilinear(pixels.data(), widthValue, heightValue, BytesPerPixel(), resized.data(), newWidth,
                         newHeight);
    }
    pixels = std::move(resized);
    // The sizes change only now, since the resampling above reads the old ones from these members.
    widthValue = newWidth;
    heightValue = newHeight;
    Touch();
    return Status::Ok();
}

Status Texture::LoadImage(std::span<const uint8_t> bytes) {
    // Decoded into a texture of its own, so an error returns before any member here is touched.
    Result<Texture> decoded = ImageCodec::DecodeImage(bytes, nameValue);
    if (!decoded) {
        return MakeError(decoded.error());
    }
    widthValue = decoded->widthValue;
    heightValue = decoded->heightValue;
    formatValue = decoded->formatValue;
    pixels = std::move(decoded->pixels);
    // A leftover pending decode would overwrite the new pixels on the next access.
    pending.reset();
    awaiting = false;
    decodeError.clear();
    Touch();
    return Status::Ok();
}
