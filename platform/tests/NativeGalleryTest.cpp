#include "platform/native/desktop/DesktopGallery.h"
#include "platform/native/desktop/UniqueFile.h"

#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class NativeGalleryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-gallery-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        gallery.SetFolder((root / "Pictures" / "Avatar Maker").string());
    }
    void TearDown() override { fs::remove_all(root); }

    struct Saved {
        int calls = 0;
        GallerySaveResult result;
        std::optional<GalleryError> error;
    };
    Saved Save(std::shared_ptr<const Texture> picture, const std::string& name) {
        Saved saved;
        gallery.SaveImageToGallery(std::move(picture), name,
                                   [&](GallerySaveResult r, std::optional<GalleryError> e) {
                                       ++saved.calls;
                                       saved.result = std::move(r);
                                       saved.error = std::move(e);
                                   });
        return saved;
    }
    static std::shared_ptr<Texture> Picture(int width, RgbaColor color) {
        auto texture = std::make_shared<Texture>(width, width);
        texture->SetPixel(0, 0, color);
        return texture;
    }
    static Result<Texture> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return ImageCodec::DecodeImage(bytes, path);
    }

    fs::path root;
    DesktopGallery gallery;
};

TEST_F(NativeGalleryTest, ModesHaveNamesForTheCommandLine) {
    const std::pair<GalleryMode, const char*> cases[] = {{GalleryMode::Authorised, "authorised"},
                                                         {GalleryMode::Refused, "refused"},
                                                         {GalleryMode::FailingSaves, "failing"}};
    for (auto [mode, name] : cases) {
        EXPECT_EQ(GalleryModes::Name(mode), name);
        EXPECT_EQ(GalleryModes::FromName(name), mode);
    }
    EXPECT_EQ(GalleryModes::FromName("Refused"), std::nullopt);
    EXPECT_EQ(GalleryModes::FromName(""), std::nullopt);
    EXPECT_EQ(DesktopGallery::DefaultFolder("/home/ann/Pictures"), "/home/ann/Pictures/Avatar Maker");
}

TEST_F(NativeGalleryTest, ASaveWritesThePngIntoTheFolderItMakes) {
    Saved saved = Save(Picture(4, {1, 0, 0, 1}), "avatar-12.18.2024-09.05.09.png");
    ASSERT_EQ(saved.calls, 1);
    EXPECT_FALSE(saved.error.has_value());
    EXPECT_TRUE(saved.result.success);
    std::string expected = (root / "Pictures" / "Avatar Maker" / "avatar-12.18.2024-09.05.09.png").string();
    EXPECT_EQ(saved.result.path, expected);
    Result<Texture> back = Read(expected);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->GetPixel(0, 0), (RgbaColor{1, 0, 0, 1}));
    struct stat info {};
    ASSERT_EQ(stat(expected.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "gallery pictures are not private files";
    EXPECT_EQ(std::distance(fs::directory_iterator(gallery.Folder()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(NativeGalleryTest, APictureAlreadyThereIsNeverReplaced) {
    std::string name = "avatar-12.18.2024-09.05.09.png";
    std::vector<std::string> paths;
    for (int width : {1, 2, 3}) {
        Saved saved = Save(Picture(width, RgbaColor::white), name);
        ASSERT_TRUE(saved.result.success) << (saved.error ? saved.error->text : "");
        paths.push_back(saved.result.path);
    }
    fs::path folder = gallery.Folder();
    EXPECT_EQ(paths, (std::vector<std::string>{(folder / name).string(),
                                               (folder / "avatar-12.18.2024-09.05.09-2.png").string(),
                                               (folder / "avatar-12.18.2024-09.05.09-3.png").string()}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Read(paths[i])->width(), i + 1) << paths[i];
    }
}

TEST_F(NativeGalleryTest, VariantsPutTheNumberBeforeTheExtension) {
    const std::tuple<const char*, int, const char*> cases[] = {{"a.png", 1, "a.png"},
                                                               {"a.png", 2, "a-2.png"},
                                                               {"a.b.png", 12, "a.b-12.png"},
                                                               {"noext", 3, "noext-3"},
                                                               {".hidden", 2, ".hidden-2"}};
    for (auto [name, n, expected] : cases) {
        EXPECT_EQ(UniqueFile::Variant(name, n), expected);
    }
    for (const char* bad : {"", "..", "sub/a.png"}) {
        EXPECT_FALSE(UniqueFile::Write(root.string(), bad, std::vector<uint8_t>{1}).ok()) << bad;
    }
}

TEST_F(NativeGalleryTest, RefusedModeDeniesAccessAndSavesAndPicks) {
    gallery.SetMode(GalleryMode::Refused);
    EXPECT_EQ(gallery.CheckPermission(GalleryAccess::ReadWrite, true), GalleryPermission::Denied);
    GalleryPermission asked = GalleryPermission::Granted;
    gallery.RequestPermission(GalleryAccess::ReadWrite, true, [&](GalleryPermission p) { asked = p; });
    EXPECT_EQ(asked, GalleryPermission::Denied);
    Saved saved = Save(Picture(1, RgbaColor::white), "a.png");
    EXPECT_FALSE(saved.result.success);
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_NE(saved.error->text.find("refused"), std::string::npos) << saved.error->text;
    bool picked = true;
    gallery.PickImage(true, [&](GalleryPick pick) { picked = pick.Picked(); });
    EXPECT_FALSE(picked);
    EXPECT_FALSE(fs::exists(gallery.Folder()));
}

TEST_F(NativeGalleryTest, FailingModeAuthorisesButEverySaveFailsWithAnError) {
    gallery.SetMode(GalleryMode::FailingSaves);
    EXPECT_EQ(gallery.CheckPermission(GalleryAccess::ReadWrite, true), GalleryPermission::Granted);
    Saved saved = Save(Picture(1, RgbaColor::white), "a.png");
    EXPECT_EQ(saved.calls, 1);
    EXPECT_FALSE(saved.result.success);
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_FALSE(saved.error->text.empty());
    EXPECT_FALSE(fs::exists(gallery.Folder()));
}

TEST_F(NativeGalleryTest, AFolderThatCannotBeMadeFailsTheSaveNamingIt) {
    std::ofstream(root / "file") << "not a folder";
    gallery.SetFolder((root / "file" / "Avatar Maker").string());
    Saved saved = Save(Picture(1, RgbaColor::white), "a.png");
    EXPECT_FALSE(saved.result.success);
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_NE(saved.error->text.find(gallery.Folder()), std::string::npos) << saved.error->text;
}

} // namespace

namespace {

// The app gives the gallery a faster encoder: the file holds its bytes, and its failure fails the save.
TEST_F(NativeGalleryTest, AGivenEncoderWritesTheFileAndItsFailureFailsTheSave) {
    int encoded = 0;
    gallery.SetPngEncoder([&](const Texture& picture) -> Result<std::vector<uint8_t>> {
        ++encoded;
        return ImageCodec::EncodePng(picture, PngOptions{1, PngFilter::Up});
    });
    const auto picture = Picture(8, {0, 1, 0, 1});
    Saved saved = Save(picture, "fast.png");
    ASSERT_TRUE(saved.result.success) << (saved.error ? saved.error->text : "");
    EXPECT_EQ(encoded, 1);
    std::ifstream in(saved.result.path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, ImageCodec::EncodePng(*picture, PngOptions{1, PngFilter::Up}).value());
    EXPECT_NE(bytes, ImageCodec::EncodePng(*picture).value());

    gallery.SetPngEncoder(
        [](const Texture&) -> Result<std::vector<uint8_t>> { return MakeError("out of memory"); });
    saved = Save(picture, "failed.png");
    EXPECT_FALSE(saved.result.success);
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_NE(saved.error->text.find("out of memory"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "Pictures" / "Avatar Maker" / "failed.png"));
}

} // namespace
