#include "export/PictureDecoder.h"
#include "export/tests/CompositorPictures.h"

#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PictureDecoderTest, DecodesEveryPictureInOrderAndNamesTheOneThatFails) {
    std::vector<std::vector<uint8_t>> files;
    std::vector<std::shared_ptr<Texture>> originals;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        originals.push_back(CompositorPictures::Noise(40 + static_cast<int>(seed), 33, seed));
        files.push_back(*ImageCodec::EncodePng(*originals.back()));
    }
    files.push_back(
        *ImageCodec::EncodeJpeg(*CompositorPictures::Solid(16, 8, {200, 10, 10, 255}, TextureFormat::RGB24)));
    files.push_back({0x89, 'P', 'N', 'G', 1, 2, 3});
    std::vector<EncodedPicture> pictures;
    for (size_t i = 0; i < files.size(); ++i) {
        pictures.push_back({files[i], "picture" + std::to_string(i)});
    }
    std::vector<Result<Texture>> decoded = PictureDecoder::DecodeAll(pictures, 3);
    ASSERT_EQ(decoded.size(), files.size());
    for (size_t i = 0; i < originals.size(); ++i) {
        ASSERT_TRUE(decoded[i].ok()) << decoded[i].error();
        EXPECT_EQ(decoded[i]->name(), "picture" + std::to_string(i));
        ASSERT_EQ(decoded[i]->width(), originals[i]->width());
        EXPECT_EQ(std::memcmp(decoded[i]->Data(), originals[i]->Data(), originals[i]->RowStride() * 33), 0);
    }
    ASSERT_TRUE(decoded[5].ok()) << decoded[5].error();
    EXPECT_EQ(decoded[5]->format(), TextureFormat::RGB24);
    EXPECT_EQ(decoded[5]->width(), 16);
    ASSERT_FALSE(decoded[6].ok());
    EXPECT_NE(decoded[6].error().find("picture6"), std::string::npos) << decoded[6].error();
}
