#include "export/TransparencyCapture.h"
#include "export/tests/support/ExportCatalogue.h"
#include "export/tests/support/ExportScene.h"

#include "avatar/Layers.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A share sheet that completes only when the test says so.
class HeldShare : public NativeShare {
  public:
    std::optional<ShareSheet> sheet;
    void Show(ShareSheet shown) override { sheet = std::move(shown); }
};

class ExportShareTest : public ::testing::Test {
  protected:
    ExportShareTest() : scene(ExportCatalogue::Standard()) {}
    void SetUp() override { scene.Start(); }

    std::vector<float> OutputValues() const {
        std::vector<float> values = scene.ProgressValues();
        auto composed = std::find(values.begin(), values.end(), 0.83f);
        return composed == values.end() ? std::vector<float>{} : std::vector<float>(composed, values.end());
    }

    ExportScene scene;
};

TEST_F(ExportShareTest, TheSheetGetsTheStoreLinkTextAndTheJpegAndTheOverlayGoesWhenItCompletes) {
    scene.GetLayers().ShareAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    EXPECT_EQ(scene.share.LastText(),
              "Make yours too: https://play.google.com/store/apps/details?id=org.example.avatars");
    ASSERT_EQ(scene.share.LastFiles().size(), 1u);
    std::string file = scene.share.LastFiles()[0];
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(scene.ShareFolder()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(bytes, file);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->fileType, ImageFileType::Jpeg);
    EXPECT_EQ(info->width, 1024);
    EXPECT_EQ(info->height, 1024);
    EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 0.84f, 0.86f, 0.88f, 1}));
    EXPECT_FALSE(scene.OverlayShown());
    EXPECT_EQ(scene.dialogs->OpenCount(), 0u);
    EXPECT_FALSE(fs::exists(scene.GalleryFolder())) << "sharing saves nothing into the gallery";
}

TEST_F(ExportShareTest, TheOverlayStaysUntilTheSheetCompletesWhateverItsResult) {
    HeldShare held;
    scene.GetEngine().Provide<NativeShare>(&held);
    scene.GetLayers().ShareAvatar();
    ASSERT_TRUE(scene.StepUntil([&] { return held.sheet.has_value(); }));
    EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 0.84f, 0.86f, 0.88f}));
    EXPECT_TRUE(scene.OverlayShown());
    ASSERT_EQ(held.sheet->images.size(), 1u);
    EXPECT_EQ(held.sheet->images[0]->width(), 1024);
    held.sheet->completed({false, "cancelled"});
    EXPECT_EQ(OutputValues().back(), 1.0f);
    EXPECT_FALSE(scene.OverlayShown());
}

TEST_F(ExportShareTest, WithoutAShareSheetTheExportEndsWithAnError) {
    scene.GetEngine().Provide<NativeShare>(nullptr);
    LogCapture log;
    scene.GetLayers().ShareAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no share sheet"));
    EXPECT_FALSE(scene.OverlayShown());
}

TEST(ExportStoreLinkTest, TheLinkIsTheStorePageOfTheApplication) {
    EXPECT_EQ(TransparencyCapture::StoreLink("com.example.app"),
              "https://play.google.com/store/apps/details?id=com.example.app");
}

} // namespace
