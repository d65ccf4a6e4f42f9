#include "platform/native/desktop/DesktopGallery.h"

#include "platform/pictures/ImageCodec.h"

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

TEST_F(DesktopGalleryTest, WithNothingQueuedTheChooserAnswersLaterOrThePickFails) {
    GalleryPick none = Pick();
    EXPECT_FALSE(none.Picked());
    EXPECT_EQ(none.error, "no picture file was chosen");

    // The dialog answers on a later frame: the pick waits for it.
    std::function<void(ChooserAnswer)> answer;
    gallery.SetChooser([&](std::function<void(ChooserAnswer)> chosen) {
        answer = std::move(chosen);
        return true;
    });
    const std::string chosen = WritePicture("dialog.png", 2, 2);
    GalleryPick first = Pick();
    EXPECT_EQ(first.error, "callback not called") << "nothing until the dialog answers";
    EXPECT_TRUE(gallery.PickWaiting());
    GalleryPick second = Pick();
    EXPECT_EQ(second.error, "a file dialog is open already");
    gallery.PickImage(true, [&](GalleryPick pick) { first = std::move(pick); });
    answer({chosen, ""});
    ASSERT_TRUE(first.picture.ok()) << first.error;
    EXPECT_EQ(first.picture->name(), "dialog");
    EXPECT_FALSE(gallery.PickWaiting());

    GalleryPick cancelled = Pick();
    answer({});
    EXPECT_EQ(cancelled.error, "no picture file was chosen") << "a cancelled dialog picks nothing";
}

// Where no dialog can ask (none installed, or the one there failed), the app tells how to drop a
// picture on the window, and the waiting pick takes the next file dropped (queued).
TEST_F(DesktopGalleryTest, WithNoDialogThePickWaitsForTheNextDroppedFile) {
    std::vector<std::string> notices;
    gallery.SetDropNotice([&](const std::string& why) { notices.push_back(why); });
    bool dialogThere = false;
    std::function<void(ChooserAnswer)> answer;
    gallery.SetChooser([&](std::function<void(ChooserAnswer)> chosen) {
        answer = std::move(chosen);
        return dialogThere;
    });
    GalleryPick waiting = Pick();
    EXPECT_EQ(waiting.error, "callback not called");
    EXPECT_EQ(notices, std::vector<std::string>{""});
    gallery.QueuePick(WritePicture("dropped.png", 3, 3));
    ASSERT_TRUE(waiting.picture.ok()) << waiting.error;
    EXPECT_EQ(waiting.picture->name(), "dropped");
    EXPECT_EQ(gallery.QueuedPicks(), 0u) << "the drop went to the waiting pick";

    dialogThere = true;
    GalleryPick failed = Pick();
    answer({std::nullopt, "zenity failed (exit status 5)"});
    EXPECT_EQ(notices.back(), "zenity failed (exit status 5)");
    EXPECT_TRUE(gallery.PickWaiting());
    GalleryPick replacing = Pick();
    EXPECT_EQ(failed.error, "no picture file was chosen") << "a new pick takes the waiting one's place";
    answer({});
    EXPECT_EQ(replacing.error, "no picture file was chosen");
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
