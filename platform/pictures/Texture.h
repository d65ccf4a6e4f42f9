#pragma once
// Texture: a picture's pixel buffer, 8 bits per channel, rows stored from the bottom row up so that
// pixel arrays (bottom row first, each row left to right) map straight onto the bytes. A texture made
// from encoded bytes knows its size from the file header and decodes its pixels on first access.
//
// Lazy decoding is a cache of the encoded bytes, so the pixel accessors stay const and decode on
// demand (frame thread only). If that decode fails, the error is logged once, EnsureDecoded() returns
// it from then on without retrying, IsDecoded() stays false and the pixels read as transparent black:
// accessors never read outside the buffer. Callers that care call EnsureDecoded() first.
//
// A texture may also wait for its encoded bytes (a picture fetched on first use, Awaiting): its size
// is known, its pixels read transparent and EnsureDecoded() says it is not here yet, until Arrive()
// turns it into a texture waiting for its decode, or Miss() into a failed one.

#include "platform/base/Result.h"
#include "platform/base/RgbaColor.h"
#include "platform/pictures/OverwriteAllocator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImageInfo;

enum class TextureFormat {
    RGB24,  // red, green, blue; reads give alpha 1
    RGBA32, // red, green, blue, alpha
};

class Texture {
  public:
    // Largest width or height a texture (and a decoded picture) may have.
    static constexpr int kMaxDimension = 16384;

    Texture() = default;
    // A texture of transparent black pixels. Sizes outside 0..kMaxDimension are a programmer error.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = {});
    // The same size with its pixels unset, for a caller that writes every byte (MutableData) before
    // anything reads them: a picture composed or copied whole is not cleared first.
    static Texture ForOverwrite(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                std::string name = {});
    // A texture over PNG or JPEG bytes: size and format come from the header (a PNG always decodes to
    // RGBA32, a JPEG to RGB24); the pixels are decoded on first access. `origin` names the file in
    // error messages. Fails when the header is unreadable or the picture is too large.
    static Result<Texture> FromEncoded(std::vector<uint8_t> bytes, std::string name, std::string origin = {});
    // A texture of the given size whose encoded bytes come later: transparent black until then, not
    // decoded, and EnsureDecoded() fails without logging and without keeping the failure. The format
    // is the one the bytes will decode to. Sizes outside 0..kMaxDimension are a programmer error.
    static Texture Awaiting(int width, int height, TextureFormat format, std::string name,
                            std::string origin);
    // PNG or JPEG bytes decoded at once, with `info` from ImageCodec::ReadImageInfo on the same bytes.
    static Result<Texture> Decode(std::span<const uint8_t> bytes, std::string_view nameForErrors,
                                  const ImageInfo& info);

    int width() const { return widthValue; }
    int height() const { return heightValue; }
    TextureFormat format() const { return formatValue; }
    int BytesPerPixel() const { return formatValue == TextureFormat::RGB24 ? 3 : 4; }
    size_t RowStride() const {
        return static_cast<size_t>(widthValue) * static_cast<size_t>(BytesPerPixel());
    }
    const std::string& name() const { return nameValue; }
    void SetName(std::string name) { nameValue = std::move(name); }
    // Starts at 1 and grows on every change of the pixels (not on the lazy decode, which changes
    // nothing visible), so a renderer re-uploads only when it differs from what it uploaded.
    uint64_t version() const { return versionValue; }

    bool IsDecoded() const { return !pending && !awaiting && decodeError.empty(); }
    bool IsAwaiting() const { return awaiting; }
    // The awaited bytes: from here on the texture decodes them on first access, as one FromEncoded
    // made. Bytes whose header is unreadable or names another size or format fail it as Miss does (the
    // error is returned too). Counts as a change of the pixels. Does nothing unless awaiting.
    Status Arrive(std::vector<uint8_t> bytes);
    // The check Arrive makes, for bytes that come when nothing waits for them any more: their header,
    // or why they are not the picture listed as width x height in that format.
    static Result<ImageInfo> ReadListed(std::span<const uint8_t> bytes, int width, int height,
                                        TextureFormat format, const std::string& origin);
    // The awaited bytes will not come: the texture stays transparent and fails as a decode fails
    // (the error logged once, EnsureDecoded() returns it). Does nothing unless awaiting.
    void Miss(const std::string& error);
    Status EnsureDecoded() const;
    // Runs the lazy decodes of several textures at once, one per core (`threads` 0: every core), on
    // behalf of the frame thread, which waits; failures are logged and observed there as one by one.
    static void DecodeAll(std::span<const Texture* const> textures, unsigned threads = 0);
    // Called once when a lazy decode has run, with its outcome (the resource store counts decodes).
    void SetDecodeObserver(std::function<void(const Status&)> observer);

    // The encoded picture behind a decode that has not run yet, so that a copy can be decoded into a
    // texture of its own on another thread while this one stays as it is (nothing logged, nothing
    // observed); `owner` keeps the bytes alive. None once decoded or failed. Frame thread only.
    struct EncodedSource {
        std::shared_ptr<const void> owner;
        std::span<const uint8_t> bytes;
        std::string origin; // names the file in error messages
    };
    std::optional<EncodedSource> PendingSource() const;

    // The whole texture as a pixel array: bottom row first, each row left to right, index y * w + x.
    std::vector<RgbaColor> GetPixels() const;
    // The same into a caller's array (resized to fit), so repeated reads reuse one allocation.
    void GetPixels(std::vector<RgbaColor>& out) const;
    // Writes a whole pixel array in that order, each channel clamped to 0..1 and rounded to 8 bits
    // (RGB24 drops alpha); a texture still waiting for its decode skips it. An array of another
    // length is refused with an error log: returns false.
    bool SetPixels(std::span<const RgbaColor> pixels);
    // Coordinates outside the texture are clamped to its edge; an empty texture reads clear.
    RgbaColor GetPixel(int x, int y) const;
    // Coordinates outside the texture are ignored.
    void SetPixel(int x, int y, RgbaColor color);

    // Raw rows, bottom row first, RowStride() bytes apart. MutableData() counts as a change: call it
    // again for each batch of writes so the version moves.
    const uint8_t* Data() const;
    uint8_t* MutableData();

    // Bilinear resample to the new size in place, sampling at pixel centres with edges clamped.
    // Fails (texture unchanged) for sizes outside 1..kMaxDimension or undecodable pixels.
    Status Resize(int newWidth, int newHeight);
    // Replaces size, format and pixels with a decoded PNG or JPEG, keeping the name. On failure the
    // texture is unchanged.
    Status LoadImage(std::span<const uint8_t> bytes);

  private:
    // The encoded bytes waiting for their first pixel access (defined with the decoder).
    struct PendingDecode;

    // Transparent black pixels; AllocateForOverwrite leaves them unset for a writer of every byte.
    void Allocate();
    void AllocateForOverwrite();
    void Materialise() const;
    // Decodes into `pixels`, sized with the decoder's working room and not cleared first: the decoders
    // write every pixel or fail. They end sized to the picture.
    static Status DecodeIntoFresh(OverwriteBytes& pixels, std::span<const uint8_t> bytes,
                                  std::string_view nameForErrors, const ImageInfo& info);
    void FinishDecode(const Status& status) const;
    void Touch() { ++versionValue; }

    int widthValue = 0;
    int heightValue = 0;
    TextureFormat formatValue = TextureFormat::RGBA32;
    std::string nameValue;
    uint64_t versionValue = 1;
    mutable OverwriteBytes pixels;
    mutable std::shared_ptr<PendingDecode> pending;
    mutable std::string decodeError;
    bool awaiting = false;
    std::string awaitedOrigin; // names the awaited file in errors
    std::function<void(const Status&)> decodeObserver;
};
