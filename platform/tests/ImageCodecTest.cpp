/*
 * Checks ImageCodec in both directions: what it encodes must decode back exactly for PNG and
 * closely for JPEG, and bytes from elsewhere must give known colours or a clear error. The helpers
 * in the unnamed namespace build PNG files from raw scanlines with valid checksums, fill textures
 * with a known pattern, and locate or patch markers in JPEG bytes. Files store rows top down while
 * textures hold them bottom up, so expected pixels are listed in reverse row order. Some pictures
 * are read from the data folder under AM_SOURCE_DIR, which must exist when the tests run.
 */
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// PNG files written byte by byte (stored deflate blocks), so the decoder meets colour types, depths
// and broken chunks that our own encoder never writes.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    // Inverting on entry and exit gives the all-ones start value PNG asks for when crc is 0. It
    // also lets an earlier result be passed back in to continue over more bytes, since the two
    // inversions cancel.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG lengths, sizes and checksums, and the zlib trailer, store the high byte first, whatever the
// byte order of the machine.
void PutBigEndian32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// The type must have at least four characters, as exactly four are copied.
void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBigEndian32(png, static_cast<uint32_t>(data.size()));
    // An index rather than a pointer, because the inserts below may move the vector's storage.
    size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian32(png, Crc32(png.data() + typeAt, png.size() - typeAt, 0));
}

// Wraps the bytes in a zlib stream without compressing them, so each byte the decoder unpacks is
// known in advance. A stored block starts with a final-block flag, the length low byte first, and
// the length's complement: 14 bytes give 01 0E 00 F1 FF before the data.
Bytes ZlibStored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still yields one final block of length zero and
    // a well-formed stream.
    do {
        // A stored block's length field has 16 bits, so longer input is split, and only the block
        // that reaches the end carries the final flag.
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the unpacked bytes, as zlib's trailer requires. Both sums stay below 65521, so
    // each fits its 16-bit half of the result; empty input gives 1.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, b << 16 | a);
    return out;
}

// An extra PNG chunk for MakePng to place before the image data; the type must be a four-character
// name.
struct Chunk {
    const char* type;
    Bytes data;
};

// `scanlines` are the rows top down, each led by its filter byte (0 = none).
Bytes MakePng(uint32_t width, uint32_t height, int depth, int colorType, const Bytes& scanlines,
              const std::vector<Chunk>& before = {}, int interlace = 0) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    PutBigEndian32(ihdr, width);
    PutBigEndian32(ihdr, height);
    // Depth, colour type, compression method, filter method and interlace method, which bring the
    // header data to 13 bytes. Nothing is checked here, so the tests can also build headers with
    // illegal values.
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colorType), 0, 0,
                             static_cast<uint8_t>(interlace)});
    AppendChunk(png, "IHDR", ihdr);
    // These go between IHDR and IDAT because a palette and its transparency must come before the
    // pixels that use them.
    for (const Chunk& chunk : before) {
        AppendChunk(png, chunk.type, chunk.data);
    }
    AppendChunk(png, "IDAT", ZlibStored(scanlines));
    AppendChunk(png, "IEND", {});
    return png;
}

// Maps byte levels onto the 0..1 floats of RgbaColor, so 0x40 becomes 64/255 and expected values
// can be written as the bytes in the file.
RgbaColor Level(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

const RgbaColor kRed = Level(255, 0, 0);
const RgbaColor kGreen = Level(0, 255, 0);
const RgbaColor kBlue = Level(0, 0, 255);
const RgbaColor kWhite = Level(255, 255, 255);

// A texture with every byte different from its neighbours, so any misplaced row or channel shows.
Texture Pattern(int width, int height, TextureFormat format) {
    Texture texture(width, height, format);
    uint8_t* data = texture.MutableData();
    size_t size = texture.RowStride() * static_cast<size_t>(height);
    for (size_t i = 0; i < size; ++i) {
        // From one byte to the next the value grows by 37 or 38 modulo 256, so neighbours always
        // differ. Byte 7, for example, is 259 + 1 = 260, stored as 4.
        data[i] = static_cast<uint8_t>(i * 37 + i / 7);
    }
    return texture;
}

// Copies all rows in the texture's own bottom-up order, so two results compare equal only if every
// stored byte matches.
Bytes Raw(const Texture& texture) {
    return Bytes(texture.Data(),
                 texture.Data() + texture.RowStride() * static_cast<size_t>(texture.height()));
}

// Sets width and height in the first baseline frame header of a JPEG.
void PatchJpegSize(Bytes& jpeg, uint16_t width, uint16_t height) {
    // Starts past the two-byte start marker. The bound keeps i + 8, the last byte written, inside
    // the buffer.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            // After the marker come two length bytes and one precision byte, then height before
            // width, high byte first. A width of 20000 is written as 4E 20.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return;
        }
    }
    // FAIL returns from this function only, which is why it has to return void; the calling test
    // runs on and is marked as failed.
    FAIL() << "no frame header";
}

// A file that cannot be opened gives an empty vector rather than an error, so callers assert that
// the result is not empty before relying on it.
Bytes ReadTestData(const std::string& name) {
    std::ifstream in(std::string(AM_SOURCE_DIR) + "/platform/tests/data/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the `nth` marker of `code` (0xda a scan, 0xd0..0xd7 a restart) starts in a JPEG.
size_t FindMarker(const Bytes& jpeg, uint8_t code, int nth = 0) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        // The count drops only on a match, because && stops at the first false part; nth = 1
        // therefore passes over one marker and returns the second.
        if (jpeg[i] == 0xff && jpeg[i + 1] == code && nth-- == 0) {
            return i;
        }
    }
    // ADD_FAILURE records the failure without returning, which a function with a result needs; the
    // 0 below only lets the caller go on.
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

// Takes the bytes by value, so the caller's picture stays whole and can be damaged again in
// another place.
Bytes InsertBefore(Bytes bytes, size_t at, const Bytes& inserted) {
    bytes.insert(bytes.begin() + static_cast<long>(at), inserted.begin(), inserted.end());
    return bytes;
}

} // namespace

TEST(ImageCodecTest, DecodesEveryPngKindToRgbaBottomRowFirst) {
    struct Case {
        const char* what;
        Bytes png;
        bool hasAlpha;
        std::vector<RgbaColor> expected; // bottom row first
    };
    // Two rows: the top row (first in the file) red, green; the bottom row blue, white.
    Bytes rgbRows = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    // Adam7 passes of the same 2x2 picture: pass 1 has (0,0), pass 6 has (1,0), pass 7 the bottom row.
    Bytes rgbInterlaced = {0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    // Samples below 8 bits are packed from the high bit: 0x80 at one bit means 1 then 0, and 0x40
    // means 0 then 1. 16-bit samples shrink to 8, so 0x8080 becomes 128. A palette tRNS may be
    // shorter than the palette, leaving later entries opaque. An RGB tRNS names one colour in
    // 16-bit samples that turns transparent, so 10 20 30 gets alpha 0 while 10 20 31 stays opaque.
    const std::vector<Case> cases = {
        {"rgb 8", MakePng(2, 2, 8, 2, rgbRows), false, {kBlue, kWhite, kRed, kGreen}},
        {"rgb 8 interlaced", MakePng(2, 2, 8, 2, rgbInterlaced, {}, 1), false, {kBlue, kWhite, kRed, kGreen}},
        {"grey 8", MakePng(2, 1, 8, 0, {0, 0x80, 0xff}), false, {Level(128, 128, 128), kWhite}},
        {"grey 1", MakePng(2, 1, 1, 0, {0, 0x80}), false, {kWhite, Level(0, 0, 0)}},
        {"grey 16", MakePng(1, 1, 16, 0, {0, 0x80, 0x80}), false, {Level(128, 128, 128)}},
        {"grey alpha", MakePng(1, 1, 8, 4, {0, 0x20, 0x90}), true, {Level(0x20, 0x20, 0x20, 0x90)}},
        {"rgb 16", MakePng(1, 1, 16, 2, {0, 0xff, 0xff, 0, 0, 0x80, 0x80}), false, {Level(255, 0, 128)}},
        {"rgba 8", MakePng(1, 1, 8, 6, {0, 1, 2, 3, 4}), true, {Level(1, 2, 3, 4)}},
        {"palette with alpha",
         MakePng(2, 1, 8, 3, {0, 0, 1}, {{"PLTE", {255, 0, 0, 0, 255, 0}}, {"tRNS", {0x40}}}),
         true,
         {Level(255, 0, 0, 0x40), kGreen}},
        {"palette 1 bit",
         MakePng(2, 1, 1, 3, {0, 0x40}, {{"PLTE", {0, 0, 255, 255, 255, 0}}}),
         false,
         {kBlue, Level(255, 255, 0)}},
        {"rgb colour key",
         MakePng(2, 1, 8, 2, {0, 0x10, 0x20, 0x30, 0x10, 0x20, 0x31},
                 {{"tRNS", {0, 0x10, 0, 0x20, 0, 0x30}}}),
         true,
         {Level(0x10, 0x20, 0x30, 0), Level(0x10, 0x20, 0x31)}},
    };
    for (const Case& c : cases) {
        Result<ImageInfo> info = ImageCodec::ReadImageInfo(c.png, c.what);
        ASSERT_TRUE(info.ok()) << info.error();
        // The palette and colour key cases expect alpha although their colour type has none, so
        // the header reading must take tRNS into account.
        EXPECT_EQ(info->hasAlpha, c.hasAlpha) << c.what;
        Result<Texture> texture = ImageCodec::DecodeImage(c.png, c.what);
        ASSERT_TRUE(texture.ok()) << texture.error();
        // PNG pictures decode to RGBA32 whatever their colour type, including those without alpha.
        EXPECT_EQ(texture->format(), TextureFormat::RGBA32) << c.what;
        EXPECT_EQ(texture->GetPixels(), c.expected) << c.what;
    }
}

TEST(ImageCodecTest, PngRoundTripIsExactForEveryFilterAndLevel) {
    const std::vector<PngOptions> options = {{6, PngFilter::Default}, {0, PngFilter::None},
                                             {9, PngFilter::Up},      {1, PngFilter::Sub},
                                             {6, PngFilter::Average}, {6, PngFilter::Paeth}};
    // Odd sizes and a pattern without repeated neighbours make a filter that predicts from the
    // wrong left or upper byte show up in the comparison.
    Texture rgba = Pattern(7, 5, TextureFormat::RGBA32);
    for (const PngOptions& option : options) {
        Result<Bytes> png = ImageCodec::EncodePng(rgba, option);
        ASSERT_TRUE(png.ok()) << png.error();
        Result<Texture> back = ImageCodec::DecodeImage(*png, "round trip");
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->width(), 7);
        EXPECT_EQ(back->height(), 5);
        EXPECT_EQ(Raw(*back), Raw(rgba)) << "level " << option.compressionLevel;
    }
}

TEST(ImageCodecTest, RgbPngRoundTripComesBackOpaqueRgba) {
    Texture rgb = Pattern(5, 3, TextureFormat::RGB24);
    Bytes png = *ImageCodec::EncodePng(rgb);
    EXPECT_FALSE(ImageCodec::ReadImageInfo(png)->hasAlpha);
    Result<Texture> back = ImageCodec::DecodeImage(png);
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back->format(), TextureFormat::RGBA32);
    // Compared as colours rather than raw bytes, since the source has three bytes a pixel and the
    // result four.
    std::vector<RgbaColor> expected = rgb.GetPixels();
    EXPECT_EQ(back->GetPixels(), expected);
}

TEST(ImageCodecTest, JpegRoundTripIsCloseAndKeepsRowOrder) {
    Texture rgb(32, 16, TextureFormat::RGB24);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Red follows x and green follows y. If the rows came back flipped, green in the
            // bottom row would be 255 instead of 0, far beyond the tolerance of 8 below.
            rgb.SetPixel(x, y, {x / 31.0f, y / 15.0f, 0.5f, 1});
        }
    }
    Result<Bytes> jpeg = ImageCodec::EncodeJpeg(rgb, 95);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(*jpeg);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->fileType, ImageFileType::Jpeg);
    EXPECT_FALSE(info->hasAlpha);
    Result<Texture> back = ImageCodec::DecodeImage(*jpeg);
    ASSERT_TRUE(back.ok()) << back.error();
    ASSERT_EQ(back->format(), TextureFormat::RGB24);
    ASSERT_EQ(back->width(), 32);
    ASSERT_EQ(back->height(), 16);
    Bytes original = Raw(rgb);
    Bytes decoded = Raw(*back);
    int worst = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        worst = std::max(worst, std::abs(original[i] - decoded[i]));
    }
    EXPECT_LE(worst, 8); // smooth gradient at quality 95
}

TEST(ImageCodecTest, JpegFromRgbaDropsAlphaAndQualityChangesSize) {
    Texture rgba = Pattern(16, 16, TextureFormat::RGBA32);
    Result<Bytes> low = ImageCodec::EncodeJpeg(rgba, 10);
    Result<Bytes> high = ImageCodec::EncodeJpeg(rgba, 100);
    ASSERT_TRUE(low.ok() && high.ok());
    EXPECT_LT(low->size(), high->size());
    Texture halves(16, 16, TextureFormat::RGBA32);
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            halves.SetPixel(x, y, {1, 1, 1, 0.5f}); // top half white, bottom half black
        }
    }
    Result<Texture> back = ImageCodec::DecodeImage(*ImageCodec::EncodeJpeg(halves));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_LT(back->GetPixel(8, 2).r, 0.1f);
    // White at half alpha must stay white: alpha is dropped, not blended, as blending over black
    // would give about 0.5. The sampled rows 2 and 13 lie well away from the edge at row 8, where
    // JPEG loss is greatest.
    EXPECT_GT(back->GetPixel(8, 13).r, 0.9f);
    EXPECT_EQ(back->GetPixel(8, 13).a, 1.0f);
}

TEST(ImageCodecTest, HeaderIsReadWithoutDecodingThePixels) {
    // Level 0 leaves the 40 × 30 × 4 = 4800 pixel bytes uncompressed, so cutting the file in half
    // lands far behind the header and inside the pixels.
    Bytes png = *ImageCodec::EncodePng(Pattern(40, 30, TextureFormat::RGBA32), {0, PngFilter::None});
    Bytes cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(cut, "cut.png");
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->width, 40);
    EXPECT_EQ(info->height, 30);
    EXPECT_TRUE(info->hasAlpha);
    EXPECT_FALSE(ImageCodec::DecodeImage(cut, "cut.png").ok());
}

TEST(ImageCodecTest, RefusesBadBytesWithAnErrorNamingTheFile) {
    Bytes png = *ImageCodec::EncodePng(Pattern(16, 16, TextureFormat::RGBA32), {0, PngFilter::None});
    Bytes jpeg = *ImageCodec::EncodeJpeg(Pattern(16, 16, TextureFormat::RGB24));
    Bytes badCrc = png;
    badCrc[60] ^= 0x55; // inside the image data
    // Only the sizes in the frame header change, not the coded pixels. 20000 × 20 breaks the limit
    // on a side, while 16000 × 16000 is meant to pass it and fail on total memory, as the
    // differing details in the table show.
    Bytes hugeJpeg = jpeg;
    PatchJpegSize(hugeJpeg, 20000, 20);
    Bytes largeJpeg = jpeg;
    PatchJpegSize(largeJpeg, 16000, 16000);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* detail;
    };
    // Each detail ties a case to its own reason for refusal. The oversized PNGs carry a single
    // byte of pixel data, so they must be refused from the header alone. Two rows of two grey
    // pixels need 2 × (1 + 2) = 6 bytes, but the short case has 3. The first 33 bytes of a PNG are
    // the 8-byte signature and the 25-byte IHDR chunk, so that cut leaves a complete header and no
    // pixels.
    const std::vector<Case> cases = {
        {"zero length", {}, "empty"},
        {"garbage", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, "not a PNG or JPEG"},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), "truncated"},
        {"png truncated", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "truncated"},
        {"png wrong crc", badCrc, "PNG error"},
        {"png too wide", MakePng(20000, 1, 8, 6, {0}), "limit"},
        {"png too large", MakePng(16384, 16384, 8, 6, {0}), "MiB"},
        {"png zero width", MakePng(0, 1, 8, 6, {0}), "invalid"},
        {"png bad depth", MakePng(1, 1, 4, 2, {0, 0}), "bit depth"},
        {"png too little data", MakePng(2, 2, 8, 0, {0, 1, 2}), "PNG error"},
        {"png corrupt zlib", MakePng(1, 1, 8, 0, {}, {{"IDAT", {0x78, 0x01, 0xff, 0xff, 0xff}}}),
         "PNG error"},
        {"png without image data", Bytes(png.begin(), png.begin() + 33), "truncated"},
        {"jpeg start only", {0xff, 0xd8, 0xff}, "JPEG error"},
        {"jpeg truncated", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3)),
         "JPEG error"},
        {"jpeg too wide", hugeJpeg, "limit"},
        {"jpeg too large", largeJpeg, "MiB"},
    };
    for (const Case& c : cases) {
        std::string name = std::string("images/") + c.what + ".pic";
        Result<Texture> texture = ImageCodec::DecodeImage(c.bytes, name);
        ASSERT_FALSE(texture.ok()) << c.what;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the file's name.
        EXPECT_EQ(texture.error().rfind(name + ": ", 0), 0u) << texture.error();
        EXPECT_NE(texture.error().find(c.detail), std::string::npos) << c.what << ": " << texture.error();
    }
}

// Pictures stored as inks (CMYK, and YCCK as print workflows write it), inverted as Adobe files
// keep them: top-left red, top-right blue, bottom-left white, bottom-right black, 16 × 16 each.
TEST(ImageCodecTest, InkJpegsDecodeToTheirColours) {
    // A sample point at the centre of a 16 × 16 quadrant, away from the edges where compression
    // mixes colours, and the colour expected there.
    struct Quadrant {
        int x, y;
        uint8_t r, g, b;
    };
    // Texture rows run bottom up, so the file's top rows are y 16..31.
    const Quadrant quadrants[] = {
        {8, 24, 255, 0, 0}, {24, 24, 0, 0, 255}, {8, 8, 255, 255, 255}, {24, 8, 0, 0, 0}};
    for (const char* name : {"cmyk-quadrants.jpg", "ycck-quadrants.jpg"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(AM_SOURCE_DIR) + "/platform/tests/data/" + name, std::ios::binary);
        Bytes jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(jpeg.empty());
        Result<Texture> picture = ImageCodec::DecodeImage(jpeg);
        ASSERT_TRUE(picture.ok()) << picture.error();
        ASSERT_EQ(picture->format(), TextureFormat::RGB24);
        ASSERT_EQ(picture->width(), 32);
        ASSERT_EQ(picture->height(), 32);
        Bytes raw = Raw(*picture);
        for (const Quadrant& q : quadrants) {
            // Assumes RGB24 rows without padding, 32 × 3 = 96 bytes each: the point (24, 24)
            // starts at (24 × 32 + 24) × 3 = 2376.
            const uint8_t* pixel = raw.data() + (static_cast<size_t>(q.y) * 32 + q.x) * 3;
            EXPECT_NEAR(pixel[0], q.r, 6) << "at " << q.x << ", " << q.y;
            EXPECT_NEAR(pixel[1], q.g, 6) << "at " << q.x << ", " << q.y;
            EXPECT_NEAR(pixel[2], q.b, 6) << "at " << q.x << ", " << q.y;
        }
    }
}

// Stray bytes before the first scan are skipped and change no pixel; among the coded pixels they mean
// the decoder lost its place (a flipped bit, a cut file spliced to another), so the picture is refused.
TEST(ImageCodecTest, StrayBytesAreHarmlessBeforeTheFirstScanAndDamageAfterIt) {
    const Bytes stray = {0x12, 0x34, 0x56};
    const Bytes restarts = ReadTestData("restarts-48x32.jpg");
    const Bytes progressive = ReadTestData("progressive-17x9.jpg");
    ASSERT_FALSE(restarts.empty());
    ASSERT_FALSE(progressive.empty());
    for (const Bytes& jpeg : {restarts, progressive}) {
        Result<Texture> original = ImageCodec::DecodeImage(jpeg);
        ASSERT_TRUE(original.ok()) << original.error();
        // 0xda opens a scan, so the stray bytes land between the last header segment and the first
        // coded pixels.
        Result<Texture> padded = ImageCodec::DecodeImage(InsertBefore(jpeg, FindMarker(jpeg, 0xda), stray));
        ASSERT_TRUE(padded.ok()) << padded.error();
        EXPECT_EQ(Raw(*padded), Raw(*original));
    }
    struct Case {
        const char* what;
        Bytes jpeg;
    };
    // Restart markers count up from 0xd0, so the first two cases insert bytes within a single
    // scan. A progressive picture has several scans, and index 1 picks the second, with coded data
    // already before it.
    const std::vector<Case> damaged = {
        {"before a restart marker", InsertBefore(restarts, FindMarker(restarts, 0xd0), stray)},
        {"before the last restart marker", InsertBefore(restarts, FindMarker(restarts, 0xd4), stray)},
        {"between two progressive scans", InsertBefore(progressive, FindMarker(progressive, 0xda, 1), stray)},
    };
    for (const Case& c : damaged) {
        Result<Texture> decoded = ImageCodec::DecodeImage(c.jpeg, "stray.jpg");
        ASSERT_FALSE(decoded.ok()) << c.what;
        // Checking the word keeps a refusal for some unrelated reason from passing as detection of
        // the stray bytes.
        EXPECT_NE(decoded.error().find("extraneous"), std::string::npos) << c.what << ": " << decoded.error();
    }
}

// A file cut anywhere (a download or a copy that stopped) gives an error or, when only bytes after
// the pixels are missing, exactly the whole picture: never a part of it.
TEST(ImageCodecTest, EveryPrefixOfAPictureIsAnErrorOrTheWholePicture) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Covers different decoding routes. The pictures are kept tiny because a file of n bytes is
    // decoded n times below.
    const std::vector<Case> cases = {
        {"8-bit RGBA, the direct path", *ImageCodec::EncodePng(Pattern(23, 9, TextureFormat::RGBA32))},
        {"palette with transparency", ReadTestData("pngsuite/ftbbn3p08.png")},
        {"interlaced 16-bit RGBA", ReadTestData("pngsuite/ibasn6a16.png")},
        {"baseline JPEG", *ImageCodec::EncodeJpeg(Pattern(21, 13, TextureFormat::RGB24))},
        {"progressive JPEG", ReadTestData("progressive-17x9.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        Result<Texture> whole = ImageCodec::DecodeImage(c.bytes);
        ASSERT_TRUE(whole.ok()) << whole.error();
        const Bytes pixels = Raw(*whole);
        // Counts the cuts that still decode, so a decoder that accepts files too early is caught.
        // A PNG's IEND chunk takes 12 bytes and a JPEG's end marker 2, so losing only those stays
        // under the bound of 16.
        size_t decodedPrefixes = 0;
        // Starts with an empty prefix and stops one byte short of the whole file, which was
        // decoded above.
        for (size_t size = 0; size < c.bytes.size(); ++size) {
            const std::span<const uint8_t> prefix(c.bytes.data(), size);
            Result<Texture> cut = ImageCodec::DecodeImage(prefix, "cut");
            if (cut) {
                ++decodedPrefixes;
                EXPECT_EQ(Raw(*cut), pixels) << "cut after " << size << " of " << c.bytes.size() << " bytes";
            }
        }
        // Only the file's last few bytes (its end chunk or marker) may be missing from a picture.
        EXPECT_LT(decodedPrefixes, 16u);
    }
}
