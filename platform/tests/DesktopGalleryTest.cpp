#include "platform/native/desktop/DesktopGallery.h"

#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DesktopGalleryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-gallery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path file = root / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    std::string WritePicture(const std::string& name, int w, int h) {
        return WriteFile(name, *ImageCodec::EncodePng(Texture(w, h)));
    }
    GalleryPick Pick() {
        GalleryPick result;
        result.error = "callback not called";
        gallery.PickImage(true, [&](GalleryPick pick) { result = std::move(pick); });
        return result;
    }

    fs::path root;
    DesktopGallery gallery;
};

TEST_F(DesktopGalleryTest, AccessIsAlwaysGranted) {
    EXPECT_EQ(gallery.CheckPermission(GalleryAccess::Read, true), GalleryPermission::Granted);
    GalleryPermission reported = GalleryPermission::Denied;
    gallery.RequestPermission(GalleryAccess::Read, true, [&](GalleryPermission p) { reported = p; });
    EXPECT_EQ(reported, GalleryPermission::Granted);
    EXPECT_EQ(NativeGallery::PermissionName(reported), "Granted");
    EXPECT_EQ(NativeGallery::PermissionName(GalleryPermission::Denied), "Denied");
}

TEST_F(DesktopGalleryTest, PicksTakeQueuedFilesInOrderAndSetNextPickGoesFirst) {
    std::string first = WritePicture("first.png", 3, 2);
    std::string second = WritePicture("second.png", 4, 4);
    std::string urgent = WritePicture("urgent.png", 1, 1);
    gallery.QueuePick(first);
    gallery.QueuePick(second);
    gallery.SetNextPick(urgent);
    const std::pair<const char*, int> expected[] = {{"urgent", 1}, {"first", 3}, {"second", 4}};
    for (auto [name, width] : expected) {
        GalleryPick pick = Pick();
        ASSERT_TRUE(pick.Picked()) << pick.error;
        ASSERT_TRUE(pick.picture.ok()) << pick.picture.error();
        EXPECT_EQ(pick.picture->name(), name);
        EXPECT_EQ(pick.picture->width(), width);
    }
    EXPECT_EQ(gallery.QueuedPicks(), 0u);
}

TEST_F(DesktopGalleryTest, WithNothingQueuedTheChooserAnswersOrThePickFails) {
    GalleryPick none = Pick();
    EXPECT_FALSE(none.Picked());
    EXPECT_FALSE(none.error.empty());

    std::string chosen = WritePicture("dialog.png", 2, 2);
    int asked = 0;
    gallery.SetChooser([&]() -> std::optional<std::string> {
        ++asked;
        return asked == 1 ? std::optional(chosen) : std::nullopt;
    });
    EXPECT_TRUE(Pick().picture.ok());
    EXPECT_FALSE(Pick().Picked()) << "a cancelled dialog picks nothing";
    EXPECT_EQ(asked, 2);
}

TEST_F(DesktopGalleryTest, AChosenFileThatCannotBeUsedIsAPickWithAPictureError) {
    std::string garbage = WriteFile("garbage.png", {1, 2, 3, 4, 5});
    std::string missing = (root / "missing.png").string();
    for (const std::string& path : {garbage, missing}) {
        gallery.QueuePick(path);
        GalleryPick pick = Pick();
        EXPECT_TRUE(pick.Picked());
        ASSERT_FALSE(pick.picture.ok());
        EXPECT_NE(pick.picture.error().find(path), std::string::npos) << pick.picture.error();
    }
}

} // namespace
