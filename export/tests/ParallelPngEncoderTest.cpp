#include "export/ParallelPngEncoder.h"
#include "export/tests/CompositorPictures.h"

#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A smooth picture with soft shapes, as composed avatars are: it compresses well.
Texture Smooth(int width, int height) {
    Texture texture(width, height, TextureFormat::RGBA32, "smooth");
    uint8_t* p = texture.MutableData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            float d = std::hypot(static_cast<float>(x - width / 2), static_cast<float>(y - height / 3));
            bool inside = d < static_cast<float>(width) / 3;
            p[0] = static_cast<uint8_t>(inside ? 200 : x / 8);
            p[1] = static_cast<uint8_t>(inside ? 120 + y / 64 : 90);
            p[2] = static_cast<uint8_t>(y / 4);
            p[3] = static_cast<uint8_t>(inside ? 255 : 0);
        }
    }
    return texture;
}

void ExpectSamePixels(const Texture& decoded, const Texture& original) {
    ASSERT_EQ(decoded.width(), original.width());
    ASSERT_EQ(decoded.height(), original.height());
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            ASSERT_EQ(CompositorPictures::At(decoded, x, y), CompositorPictures::At(original, x, y))
                << x << "," << y;
        }
    }
}

} // namespace

TEST(ParallelPngEncoderTest, FilesDecodeToTheSamePixelsAtEveryShape) {
    struct Case {
        int width, height;
        TextureFormat format;
    };
    // One band, many bands of wide rows, many bands of narrow rows primed across bands, RGB.
    for (const Case& c : {Case{1, 1, TextureFormat::RGBA32}, Case{1024, 1024, TextureFormat::RGBA32},
                          Case{64, 5000, TextureFormat::RGBA32}, Case{37, 5, TextureFormat::RGB24},
                          Case{300, 700, TextureFormat::RGB24}}) {
        auto original = CompositorPictures::Noise(c.width, c.height, 17, 90, c.format);
        for (int level : {1, 6, 9}) {
            Result<std::vector<uint8_t>> png = ParallelPngEncoder::Encode(*original, level, 3);
            ASSERT_TRUE(png.ok()) << png.error();
            Result<Texture> decoded = ImageCodec::DecodeImage(*png, "encoded");
            ASSERT_TRUE(decoded.ok()) << decoded.error() << " " << c.width << "x" << c.height;
            ExpectSamePixels(*decoded, *original);
        }
    }
}

TEST(ParallelPngEncoderTest, BytesDoNotDependOnTheThreadCount) {
    Texture picture = Smooth(512, 900);
    Result<std::vector<uint8_t>> one = ParallelPngEncoder::Encode(picture, 6, 1);
    Result<std::vector<uint8_t>> many = ParallelPngEncoder::Encode(picture, 6, 5);
    ASSERT_TRUE(one.ok() && many.ok());
    EXPECT_EQ(*one, *many);
}

TEST(ParallelPngEncoderTest, BandsCompressAlmostAsOneStream) {
    // Noise rows repeating every fourth row: only matches reaching back into the rows before a
    // band make its first rows small, so a band that did not start from them would cost 16 KiB more.
    Texture picture(1024, 1024, TextureFormat::RGBA32, "repeating");
    auto noise = CompositorPictures::Noise(1024, 4, 5, 0);
    for (int y = 0; y < 1024; ++y) {
        std::memcpy(picture.MutableData() + y * picture.RowStride(),
                    noise->Data() + (y % 4) * noise->RowStride(), picture.RowStride());
    }
    Result<std::vector<uint8_t>> banded = ParallelPngEncoder::Encode(picture, 6, 4);
    Result<std::vector<uint8_t>> whole = ImageCodec::EncodePng(picture, {6, PngFilter::Up});
    ASSERT_TRUE(banded.ok() && whole.ok());
    EXPECT_LT(static_cast<double>(banded->size()), 1.1 * static_cast<double>(whole->size()))
        << banded->size() << " vs " << whole->size();
}

TEST(ParallelPngEncoderTest, EmptyTextureIsAnError) {
    Result<std::vector<uint8_t>> png =
        ParallelPngEncoder::Encode(Texture(0, 5, TextureFormat::RGBA32, "blank"));
    ASSERT_FALSE(png.ok());
    EXPECT_NE(png.error().find("blank"), std::string::npos);
}
