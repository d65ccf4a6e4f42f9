// Fuzzes the picture reader: the header read of PNG and JPEG files and, for pictures of modest size,
// the full decode, also turned upright by its EXIF orientation. A decoded texture must have the size and
// format the header promised. Whenever the direct PNG decoder takes a file, libpng must take it too
// and give the very same pixels.

#include "FuzzCheck.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/PngCodec.h"
#include "platform/pictures/PngDirectDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Larger headers are still read, but decoding them would spend the run on clearing big buffers
// rather than on the parser; the codec's own limit is covered by its tests.
constexpr size_t kMaxFuzzPixels = size_t{1} << 20;

// The direct decoder declines what it cannot check; what it accepts, libpng must read alike.
void CheckDirectPngAgainstLibpng(std::span<const uint8_t> bytes, const ImageInfo& info) {
    if (!PngCodec::HasSignature(bytes)) {
        return;
    }
    const size_t size = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4;
    // With a byte a row more an RGBA picture is inflated in place, the way the textures are decoded.
    std::vector<uint8_t> direct(size + static_cast<size_t>(info.height), 0xcd);
    if (!PngDirectDecoder::TryDecode(bytes, info.width, info.height, direct)) {
        return;
    }
    std::vector<uint8_t> reference(size, 0x5a);
    Status libpng = PngCodec::DecodeWithLibpng(bytes, info, reference);
    FuzzCheck(libpng.ok(), "libpng reads every PNG the direct decoder takes");
    FuzzCheck(std::equal(reference.begin(), reference.end(), direct.begin()),
              "the direct decoder gives libpng's pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(bytes, "fuzz input");
    if (!info) {
        return 0;
    }
    FuzzCheck(info->width > 0 && info->height > 0, "a header read gives a positive size");
    if (static_cast<size_t>(info->width) * static_cast<size_t>(info->height) > kMaxFuzzPixels) {
        return 0;
    }
    CheckDirectPngAgainstLibpng(bytes, *info);
    Result<Texture> texture = ImageCodec::DecodeImage(bytes, "fuzz input");
    if (texture) {
        FuzzCheck(texture->width() == info->width && texture->height() == info->height,
                  "a decoded picture has the size of its header");
        FuzzCheck(texture->format() == info->DecodedFormat(), "a decoded picture has the promised format");
    }
    // A picture from outside decodes upright exactly when it decodes as stored, with the same sides or,
    // for a quarter turn, the two swapped.
    Result<Texture> upright = ImageCodec::DecodeUpright(bytes, "fuzz input");
    FuzzCheck(upright.ok() == texture.ok(), "a picture decodes upright exactly when it decodes as stored");
    if (texture && upright) {
        const bool same = upright->width() == texture->width() && upright->height() == texture->height();
        const bool swapped = upright->width() == texture->height() && upright->height() == texture->width();
        FuzzCheck(same || swapped, "turning a picture upright keeps its sides");
        FuzzCheck(upright->format() == texture->format(), "turning a picture upright keeps its format");
    }
    // With working room a PNG decodes in place: the same outcome and, when it decodes, the same pixels.
    std::vector<uint8_t> roomy(ImageCodec::DecodeRoom(*info), 0xcd);
    Status inPlace = ImageCodec::DecodeInto(bytes, "fuzz input", *info, roomy);
    FuzzCheck(inPlace.ok() == texture.ok(),
              "a decode in place succeeds exactly when one into a picture does");
    if (texture && inPlace) {
        const size_t size = texture->RowStride() * static_cast<size_t>(texture->height());
        FuzzCheck(std::equal(texture->Data(), texture->Data() + size, roomy.begin()),
                  "a decode in place gives the same pixels");
    }
    return 0;
}
