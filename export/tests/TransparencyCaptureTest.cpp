#include "export/TransparencyCapture.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TransparencyCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-capture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        TransparencyCapture::lastGirlPath.clear();
    }
    void TearDown() override { fs::remove_all(root); }

    static std::vector<uint8_t> ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
};

TEST_F(TransparencyCaptureTest, SaveTextureWritesAPngAndRemembersThePath) {
    Texture texture(3, 2);
    texture.SetPixel(2, 1, {1, 0, 0, 1});
    std::string path = (root / "slot1_bg.bg").string();
    LogCapture log;
    ASSERT_TRUE(TransparencyCapture::SaveTexture(path, texture).ok());
    EXPECT_EQ(TransparencyCapture::lastGirlPath, path);
    EXPECT_TRUE(log.Contains(LogLevel::Info, path));
    Result<Texture> back = ImageCodec::DecodeImage(ReadBytes(path));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->GetPixel(2, 1), (RgbaColor{1, 0, 0, 1}));
    EXPECT_EQ(back->GetPixel(0, 0), RgbaColor::clear);

    // A second picture replaces the first and becomes the remembered one.
    std::string other = (root / "export.png").string();
    ASSERT_TRUE(TransparencyCapture::SaveTexture(other, Texture(1, 1)).ok());
    ASSERT_TRUE(TransparencyCapture::SaveTexture(path, Texture(5, 5)).ok());
    EXPECT_EQ(ImageCodec::DecodeImage(ReadBytes(path))->width(), 5);
    EXPECT_EQ(TransparencyCapture::lastGirlPath, path);
}

TEST_F(TransparencyCaptureTest, AFailedWriteIsAnErrorAndKeepsNothingHalfWritten) {
    std::string path = (root / "missing-folder" / "picture.png").string();
    Status saved = TransparencyCapture::SaveTexture(path, Texture(2, 2));
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(path), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
