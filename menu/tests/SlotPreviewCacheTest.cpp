// Slot previews: decoded into a named sprite, kept while the file is unchanged, decoded again once
// a new preview replaces it, and a clear error for a missing or damaged file.

#include "menu/SlotPreviewCache.h"
#include "menu/SlotPreview.h"

#include "platform/files/DataDirectory.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class SlotPreviewCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-previews-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Result<DataDirectory> opened = DataDirectory::Open(folder);
        ASSERT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(*opened);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void WritePreview(const std::string& slot, int side) {
        Texture picture(side, side);
        picture.SetPixel(0, 0, {1, 0, 0, 1});
        ASSERT_TRUE(data->WriteAllBytes(slot + ".avatarPreview", *ImageCodec::EncodePng(picture)).ok());
    }

    std::string folder;
    std::unique_ptr<DataDirectory> data;
    SlotPreviewCache cache;
};

TEST_F(SlotPreviewCacheTest, PreviewBecomesAWholeTextureSpriteNamedAfterTheSlot) {
    WritePreview("slot4", 12);
    Result<std::shared_ptr<Sprite>> sprite = SlotPreview::Load(*data, "slot4");
    ASSERT_TRUE(sprite.ok()) << sprite.error();
    EXPECT_EQ((*sprite)->texture()->name(), "slot4");
    EXPECT_EQ((*sprite)->rect().width, 12);
    EXPECT_EQ((*sprite)->rect().height, 12);
    EXPECT_EQ((*sprite)->texture()->GetPixel(0, 0), (RgbaColor{1, 0, 0, 1}));
}

TEST_F(SlotPreviewCacheTest, UnchangedFileIsDecodedOnceAndANewPreviewAgain) {
    WritePreview("slot1", 10);
    Result<std::shared_ptr<Sprite>> first = cache.Get(*data, "slot1");
    ASSERT_TRUE(first.ok()) << first.error();
    Result<std::shared_ptr<Sprite>> again = cache.Get(*data, "slot1");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *first) << "the same decoded sprite";
    WritePreview("slot1", 20);
    Result<std::shared_ptr<Sprite>> replaced = cache.Get(*data, "slot1");
    ASSERT_TRUE(replaced.ok());
    EXPECT_NE(*replaced, *first);
    EXPECT_EQ((*replaced)->texture()->width(), 20);
}

TEST_F(SlotPreviewCacheTest, MissingOrDamagedPreviewIsAnErrorNamingTheFile) {
    WritePreview("slot2", 10);
    ASSERT_TRUE(cache.Get(*data, "slot2").ok());
    ASSERT_TRUE(data->WriteAllText("slot2.avatarPreview", "not a picture at all").ok());
    Result<std::shared_ptr<Sprite>> damaged = cache.Get(*data, "slot2");
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(damaged.error().find("slot2.avatarPreview"), std::string::npos) << damaged.error();
    EXPECT_EQ(cache.Size(), 0u) << "a damaged file leaves nothing cached";
    Result<std::shared_ptr<Sprite>> missing = cache.Get(*data, "slot3");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("slot3.avatarPreview"), std::string::npos) << missing.error();
}

} // namespace
