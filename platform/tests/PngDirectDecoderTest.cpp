#include "platform/pictures/PngDirectDecoder.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void PutBigEndian32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

struct Chunk {
    std::string type;
    Bytes data;
};

std::vector<Chunk> Chunks(const Bytes& png) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = ReadBigEndian32(&png[at]);
        const auto* data = png.data() + at + 8;
        chunks.push_back({std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8),
                          Bytes(data, data + length)});
        at += 12 + length;
    }
    return chunks;
}

Bytes Assemble(const std::vector<Chunk>& chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& chunk : chunks) {
        PutBigEndian32(png, static_cast<uint32_t>(chunk.data.size()));
        size_t typeAt = png.size();
        png.insert(png.end(), chunk.type.begin(), chunk.type.end());
        png.insert(png.end(), chunk.data.begin(), chunk.data.end());
        PutBigEndian32(png, Crc32(png.data() + typeAt, png.size() - typeAt));
    }
    return png;
}

// Every byte different from its neighbours and the rows above, so that every filter has work to do
// and a wrong predictor, channel or row shows.
Texture Pattern(int width, int height, TextureFormat format) {
    Texture texture(width, height, format);
    uint8_t* data = texture.MutableData();
    size_t size = texture.RowStride() * static_cast<size_t>(height);
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<uint8_t>(i * 37 + i / 7 + (i * i) / 13);
    }
    return texture;
}

// What the decoder must give for the pattern: its rows as RGBA, bottom row first.
Bytes ExpectedRgba(const Texture& texture) {
    std::vector<RgbaColor> pixels = texture.GetPixels();
    Bytes rgba;
    for (const RgbaColor& c : pixels) {
        for (float channel : {c.r, c.g, c.b, c.a}) {
            rgba.push_back(static_cast<uint8_t>(channel * 255.0f + 0.5f));
        }
    }
    return rgba;
}

// `room`: bytes beyond the picture's for decoding in place; the picture's own are kept in `out`.
bool Decode(const Bytes& png, int width, int height, Bytes& out, size_t room = 0) {
    const size_t size = size_t(width) * size_t(height) * 4;
    out.assign(size + room, 0xcd);
    const bool decoded = PngDirectDecoder::TryDecode(png, width, height, out);
    out.resize(size);
    return decoded;
}

Bytes Encode(const Texture& texture, PngFilter filter) {
    Result<Bytes> png = ImageCodec::EncodePng(texture, {6, filter});
    EXPECT_TRUE(png.ok());
    return png.ok() ? *png : Bytes{};
}

} // namespace

TEST(PngDirectDecoderTest, GivesTheExactPixelsForEveryFilterOfRgbaAndRgb) {
    const PngFilter filters[] = {PngFilter::None,    PngFilter::Sub,   PngFilter::Up,
                                 PngFilter::Average, PngFilter::Paeth, PngFilter::Default};
    // Widths that leave tails after 16-byte steps, and a one-pixel row.
    const std::pair<int, int> sizes[] = {{67, 33}, {5, 9}, {1, 4}, {130, 2}};
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        for (auto [width, height] : sizes) {
            Texture picture = Pattern(width, height, format);
            for (PngFilter filter : filters) {
                // With a buffer of its own, and in place in the room the texture leaves.
                for (size_t room : {size_t{0}, size_t(height)}) {
                    Bytes out;
                    ASSERT_TRUE(Decode(Encode(picture, filter), width, height, out, room))
                        << width << "x" << height << " filter " << int(filter) << " room " << room;
                    EXPECT_EQ(out, ExpectedRgba(picture))
                        << width << "x" << height << " filter " << int(filter) << " room " << room;
                }
            }
        }
    }
}

TEST(PngDirectDecoderTest, ReadsImageDataSplitOverSeveralChunksAndSkipsAncillaryOnes) {
    Texture picture = Pattern(40, 30, TextureFormat::RGBA32);
    std::vector<Chunk> chunks = Chunks(Encode(picture, PngFilter::Paeth));
    ASSERT_EQ(chunks[1].type, "IDAT");
    Bytes stream = chunks[1].data;
    std::vector<Chunk> split = {chunks[0], {"sRGB", {0}}, {"tEXt", {'a', 0, 'b'}}};
    for (size_t at = 0; at < stream.size(); at += 97) {
        split.push_back({"IDAT", Bytes(stream.begin() + long(at),
                                       stream.begin() + long(std::min(stream.size(), at + 97)))});
    }
    split.push_back({"IEND", {}});
    Bytes out;
    ASSERT_TRUE(Decode(Assemble(split), 40, 30, out, 30));
    EXPECT_EQ(out, ExpectedRgba(picture));
}

// Whatever it declines goes to libpng, which decodes it or names the fault; the decoder must never
// take a file libpng would refuse, nor a layout whose pixels it does not produce.
TEST(PngDirectDecoderTest, DeclinesOtherLayoutsAndEveryFaultItCannotVouchFor) {
    Texture picture = Pattern(12, 10, TextureFormat::RGBA32);
    const std::vector<Chunk> good = Chunks(Encode(picture, PngFilter::Sub));
    const auto with = [&](auto change) {
        std::vector<Chunk> chunks = good;
        change(chunks);
        return Assemble(chunks);
    };
    Bytes badCrc = Assemble(good);
    badCrc[33 + 8 + 5] ^= 0x01; // inside the image data: its CRC no longer matches
    Bytes truncated = Assemble(good);
    truncated.resize(33 + 8 + good[1].data.size() / 2);
    struct Case {
        const char* what;
        Bytes png;
    };
    const std::vector<Case> cases = {
        {"bad image data CRC", badCrc},
        {"truncated image data", truncated},
        {"palette colour type", with([](auto& c) { c[0].data[9] = 3; })},
        {"grey colour type", with([](auto& c) { c[0].data[9] = 0; })},
        {"16-bit samples", with([](auto& c) { c[0].data[8] = 16; })},
        {"interlaced", with([](auto& c) { c[0].data[12] = 1; })},
        {"other width", with([](auto& c) { c[0].data[3] = 13; })},
        {"transparency chunk", with([](auto& c) {
             c.insert(c.begin() + 1, {"tRNS", {0, 1, 0, 2, 0, 3}});
         })},
        {"palette chunk", with([](auto& c) {
             c.insert(c.begin() + 1, {"PLTE", {1, 2, 3}});
         })},
        {"unknown critical chunk", with([](auto& c) {
             c.insert(c.begin() + 1, {"ABCD", {}});
         })},
        {"chunk name not letters", with([](auto& c) {
             c.insert(c.begin() + 1, {"a1cd", {}});
         })},
        {"no header first", with([](auto& c) { std::swap(c[0], c[1]); })},
        {"zlib data after the stream", with([](auto& c) { c[1].data.push_back(0); })},
        {"image data missing", with([](auto& c) { c.erase(c.begin() + 1); })},
    };
    for (const Case& c : cases) {
        for (size_t room : {size_t{0}, size_t{10}}) {
            Bytes out;
            EXPECT_FALSE(Decode(c.png, 12, 10, out, room)) << c.what << " room " << room;
        }
    }
    // A one-pixel picture whose row has filter type `filter`, its data in a stored zlib block.
    const auto onePixel = [&good](uint8_t filter) {
        const Bytes rows = {filter, 1, 2, 3, 4};
        Bytes stream = {0x78, 0x01, 1, 5, 0, 0xfa, 0xff};
        uint32_t a = 1, b = 0;
        for (uint8_t byte : rows) {
            stream.push_back(byte);
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        PutBigEndian32(stream, b << 16 | a);
        std::vector<Chunk> chunks = good;
        chunks[0].data = {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0};
        chunks[1].data = stream;
        return Assemble(chunks);
    };
    Bytes out;
    EXPECT_FALSE(Decode(onePixel(5), 1, 1, out)) << "filter type 5";
    // The same file with filter type 0 is taken: the case above failed on its filter alone.
    ASSERT_TRUE(Decode(onePixel(0), 1, 1, out));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4}));
}
