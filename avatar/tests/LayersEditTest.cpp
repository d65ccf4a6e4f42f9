/*
 * Drives the avatar editor through Layers, as its tabs, grid cells, colour picker and menu would,
 * and checks the layers, the panels, the update counts and the files that result. Most grid tests
 * first call Edit, which makes a layer current and stores how many of its parts are free, and then
 * ChangePart with a cell number. On the background tab cell 0 opens the gallery and the other
 * cells are one ahead of their parts; elsewhere cell and part are the same number. A gallery test
 * must queue its file before it calls ChangePart(0), as the pick is answered from that queue.
 */
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

const RgbaColor kRed{1, 0, 0, 1};

class LayersEditTest : public ::testing::Test {
  protected:
    void SetUp() override { scene.Start(); }

    Layers& layers() { return scene.GetLayers(); }
    Layer& Get(const std::string& title) { return scene.LayerOf(title); }
    // The current layer is `title` with `unlocked` parts free to use.
    void Edit(const std::string& title, std::int32_t unlocked) {
        layers().changeLayer(title);
        // Parts 0 to unlocked - 1 are free: with 3 stored, part 2 can be chosen and part 3 opens
        // the unlock panel.
        scene.Preferences().SetInt("unlocks-" + title, unlocked);
    }
    std::string WritePicture(const std::string& name, int width, int height) {
        return WriteFile(name, *ImageCodec::EncodePng(Texture(width, height)));
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::path file = scene.Folder() / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    bool UnlockPanelOpen() { return scene.Object("UnlockPanel").ActiveSelf(); }

    AvatarScene scene;
};

TEST_F(LayersEditTest, ChangeLayerMakesATopLevelLayerCurrent) {
    layers().changeLayer("hair");
    EXPECT_EQ(layers().currentLayer(), &Get("hair"));
    // Begins after the valid change, so the error found below comes from the refused one.
    LogCapture log;
    layers().changeLayer("pupil"); // a child has no tab
    EXPECT_EQ(layers().currentLayer(), &Get("hair"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"pupil\""));
}

TEST_F(LayersEditTest, ChangeColorReachesEveryLayerWithThatTagOrPictureName) {
    Get("acc").SetPart(2);
    Get("acc").SetPart(5);
    layers().changeColor("skin", kRed);
    // Body and ears share the "skin" tag, so one call must reach both, while background, without
    // that tag, stays white.
    for (const char* title : {"body", "ears"}) {
        EXPECT_EQ(Get(title).GetImage()->color(), kRed) << title;
        EXPECT_EQ(Get(title).GetColor("skin"), kRed) << title;
    }
    EXPECT_EQ(Get("background").GetImage()->color(), RgbaColor::white);

    // Here the string is a picture name, so of the two parts shown only part 2 changes.
    layers().changeColor("acc_2", kRed);
    EXPECT_EQ(Get("acc").GetImagesLinks().at(2)->color(), kRed);
    EXPECT_EQ(Get("acc").GetImagesLinks().at(5)->color(), RgbaColor::white);

    layers().changeColor("iris", kRed); // passes through the parent to its child
    EXPECT_EQ(Get("pupil").GetColor("iris"), kRed);
}

TEST_F(LayersEditTest, ThePickerColourGoesToThePaletteTagOnlyOnceThereIsOne) {
    RgbaColor picked{0.2f, 0.4f, 0.6f, 1};
    // Without a palette tag there is nowhere to send the colour, so nothing is tinted and nothing
    // is stored.
    layers().changeColor(picked);
    EXPECT_EQ(Get("body").GetImage()->color(), RgbaColor::white);
    EXPECT_TRUE(Get("body").Colors().empty());
    layers().SetPaletteTag("skin");
    layers().changeColor(picked);
    EXPECT_EQ(Get("body").GetImage()->color(), picked);
}

TEST_F(LayersEditTest, ProgressShowsTheOverlayBelowOneAndScalesTheBar) {
    layers().UpdateProgress(0.5f);
    EXPECT_TRUE(scene.Object("exporter").ActiveSelf());
    // Progress becomes the bar's x scale; y and z stay 1, so it grows in width only.
    EXPECT_EQ(scene.Object("ProgressBar").Layout().localScale(), (Vec3{0.5f, 1, 1}));
    layers().UpdateProgress(1);
    EXPECT_FALSE(scene.Object("exporter").ActiveSelf());
    EXPECT_EQ(scene.Object("ProgressBar").Layout().localScale(), (Vec3{1, 1, 1}));
}

// Background tab: cell 0 is the gallery, cell n + 1 is part n; with 3 unlocked, part 3 is locked.
TEST_F(LayersEditTest, BackgroundCellsAreOneAheadOfItsParts) {
    Edit("background", 3);
    struct Case {
        std::int32_t cell;
        Ids parts;
        bool locked;
    };
    // The rounds run in order on one scene. Cell 3 sets part 2; cell 4 means part 3, which is
    // locked, so part 2 stays and the panel opens; cell 2 then sets part 1.
    const Case cases[] = {{1, {0}, false}, {3, {2}, false}, {4, {2}, true}, {2, {1}, false}};
    for (const Case& c : cases) {
        // Closed before each round, so an open panel can only come from this round's cell.
        scene.Object("UnlockPanel").SetActive(false);
        layers().ChangePart(c.cell);
        EXPECT_EQ(Get("background").GetCurrentParts(), c.parts) << "cell " << c.cell;
        EXPECT_EQ(UnlockPanelOpen(), c.locked) << "cell " << c.cell;
        if (!c.locked) {
            EXPECT_TRUE(layers().IsSelectedPart(c.cell)) << "cell " << c.cell;
            // Checks that the cell before is not marked too, which catches a mapping that is off
            // by one. For cell 1 that would be the gallery cell, so cell 4 is checked instead.
            EXPECT_FALSE(layers().IsSelectedPart(c.cell - 1 == 0 ? 4 : c.cell - 1)) << "cell " << c.cell;
        }
    }
    EXPECT_FALSE(layers().IsSelectedPart(0)) << "no custom picture is shown";
}

TEST_F(LayersEditTest, OtherLayersMapCellsToPartsOneToOne) {
    Edit("hair", 3);
    layers().ChangePart(2);
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{2}));
    EXPECT_TRUE(layers().IsSelectedPart(2));
    EXPECT_FALSE(UnlockPanelOpen());
    // With 3 unlocked this is the first locked part: the panel opens and the chosen part stays.
    layers().ChangePart(3);
    EXPECT_TRUE(UnlockPanelOpen());
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{2}));
    layers().ChangePart(2); // nullable: the same part again deselects it
    EXPECT_FALSE(layers().IsSelectedPart(2));
}

TEST_F(LayersEditTest, WithoutACurrentLayerCellsDoNothing) {
    // A start alone leaves no layer current, so both calls must cope with having none.
    layers().ChangePart(1);
    EXPECT_FALSE(layers().IsSelectedPart(0));
    EXPECT_FALSE(UnlockPanelOpen());
}

TEST_F(LayersEditTest, ResetLayerResetsTheCurrentLayerOnly) {
    Get("body").SetPart(1);
    Get("hair").SetPart(1);
    layers().changeLayer("body");
    // Taken just before the call, so updates made during the setup do not count and exactly one
    // more is expected.
    int updates = scene.link.updates;
    layers().ResetLayer();
    EXPECT_EQ(Get("body").GetCurrentParts(), (Ids{0}));
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{1}));
    EXPECT_FALSE(scene.Object("menuPanel").ActiveSelf());
    EXPECT_EQ(scene.link.updates, updates + 1);
}

TEST_F(LayersEditTest, ResetAvatarPutsEveryLayerBackToItsDefault) {
    Get("body").SetPart(1);
    Get("hair").SetPart(1);
    Get("acc").SetPart(3);
    Get("eyes").SetPart(2);
    layers().changeColor("skin", kRed);
    int updates = scene.link.updates;
    LogCapture log;
    layers().ResetAvatar();
    // Mandatory layers go back to part 0, while the nullable ones below end empty, with the
    // children emptied through their parent.
    for (const char* title : {"background", "body", "ears"}) {
        EXPECT_EQ(Get(title).GetCurrentParts(), (Ids{0})) << title;
    }
    for (const char* title : {"hair", "acc", "eyes", "eyewhite", "pupil"}) {
        EXPECT_TRUE(Get(title).GetCurrentParts().empty()) << title;
        EXPECT_TRUE(Get(title).GetImages().empty()) << title;
    }
    EXPECT_EQ(Get("body").GetImage()->color(), RgbaColor::white);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "acc (6) cleared"));
    EXPECT_FALSE(scene.Object("menuPanel").ActiveSelf());
    EXPECT_EQ(scene.link.updates, updates + 1);
}

TEST_F(LayersEditTest, UnlockAllStoresEveryPreviewCountAndTellsTheGrid) {
    layers().UnlockAll();
    // These are the preview counts, so the children eyewhite and pupil, which have no previews,
    // are not listed.
    const std::pair<const char*, int> expected[] = {{"background", 4}, {"body", 2}, {"ears", 2},
                                                    {"eyes", 3},       {"hair", 4}, {"acc", 6}};
    for (auto [title, count] : expected) {
        EXPECT_EQ(scene.Preferences().GetInt(std::string("unlocks-") + title, -1), count) << title;
    }
    EXPECT_EQ(scene.link.allUnlocked, 1);
    Edit("acc", 6);
    // Parts count from 0, so part 5 is the last of the six and is free only when all of them are
    // unlocked.
    layers().ChangePart(5);
    EXPECT_EQ(Get("acc").GetCurrentParts(), (Ids{5}));
}

TEST_F(LayersEditTest, TheGalleryCellShowsThePickedPictureAndSavesTheAvatar) {
    Edit("background", 3);
    // The picture is neither square nor large, so the 1024 by 1024 checked below shows that the
    // pick is resized to the full frame whatever its shape.
    scene.gallery.QueuePick(WritePicture("holiday.png", 16, 8));
    int updates = scene.link.updates;
    LogCapture log;
    layers().ChangePart(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Request for gallery access finished."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Gallery access status: Granted"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Select image from gallery finished successfully."));

    Layer& background = Get("background");
    EXPECT_EQ(background.GetCurrentParts(), (Ids{Layer::kCustomPart}));
    std::shared_ptr<Sprite> shown = background.GetCustomImage();
    ASSERT_TRUE(shown && shown->texture());
    EXPECT_EQ(shown->texture()->width(), 1024);
    EXPECT_EQ(shown->texture()->height(), 1024);
    EXPECT_TRUE(layers().IsSelectedPart(0));
    // Cell 1 is part 0, which the custom picture has replaced.
    EXPECT_FALSE(layers().IsSelectedPart(1));
    EXPECT_EQ(scene.link.updates, updates + 1);

    // Saved at once: the avatar names the custom picture, which lies beside it.
    std::optional<std::string> text = scene.ReadData("autoSave.avatar");
    ASSERT_TRUE(text.has_value());
    // The number is Layer::kCustomPart as the text stores it; the pixels are in autoSave_bg.bg.
    EXPECT_NE(text->find("{\"title\" : \"background\", \"parts\" : [-2147483648]}"), std::string::npos);
    EXPECT_EQ(scene.pictureExport.lastSavedPath, scene.DataPath("autoSave_bg.bg"));
    Result<std::vector<uint8_t>> png = scene.Data().ReadAllBytes("autoSave_bg.bg");
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(ImageCodec::DecodeImage(*png)->width(), 1024);
}

// A phone stores a portrait photo as the sensor saw it, a quarter turn anticlockwise, and records
// the turn in its EXIF block (orientation 6): the background shows it upright.
TEST_F(LayersEditTest, APhonePhotoBecomesTheBackgroundTheRightWayUp) {
    // Stored 64 × 32: red, green above blue, white; upright 32 × 64: blue, red above white, green.
    Texture stored(64, 32, TextureFormat::RGB24);
    const RgbaColor colours[] = {{0, 0, 1, 1}, {1, 1, 1, 1}, kRed, {0, 1, 0, 1}}; // by quadrant, bottom first
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The index is row * 2 + column of the quadrant: x = 40, y = 5 gives 0 * 2 + 1, white;
            // x = 10, y = 20 gives 1 * 2 + 0, red.
            stored.SetPixel(x, y, colours[(y / 16) * 2 + x / 32]);
        }
    }
    std::vector<uint8_t> photo = *ImageCodec::EncodeJpeg(stored, 95);
    const std::vector<uint8_t> exif = {0xff, 0xe1, 0, 34, 'E', 'x', 'i', 'f', 0,    0,    'I', 'I',
                                       42,   0,    8, 0,  0,   0,   1,   0,   0x12, 0x01, 3,   0,
                                       1,    0,    0, 0,  6,   0,   0,   0,   0,    0,    0,   0};
    // A JPEG opens with a two-byte start marker, and the block has to come right after it.
    photo.insert(photo.begin() + 2, exif.begin(), exif.end());
    Edit("background", 3);
    scene.gallery.QueuePick(WriteFile("portrait.jpg", photo));
    layers().ChangePart(0);

    std::shared_ptr<Sprite> shown = Get("background").GetCustomImage();
    ASSERT_TRUE(shown && shown->texture());
    Result<std::vector<uint8_t>> saved = scene.Data().ReadAllBytes("autoSave_bg.bg");
    ASSERT_TRUE(saved.ok());
    Result<Texture> reloaded = ImageCodec::DecodeImage(*saved);
    ASSERT_TRUE(reloaded.ok()) << reloaded.error();
    // Pixel rows count from the bottom: top-left, top-right, bottom-left, bottom-right.
    const std::pair<std::pair<int, int>, RgbaColor> corners[] = {{{256, 768}, {0, 0, 1, 1}},
                                                                 {{768, 768}, kRed},
                                                                 {{256, 256}, {1, 1, 1, 1}},
                                                                 {{768, 256}, {0, 1, 0, 1}}};
    // Looks at both the texture on screen and the one read back from the saved file, since the
    // saved picture must be upright as well.
    for (const Texture* picture : {shown->texture().get(), &*reloaded}) {
        for (const auto& [at, colour] : corners) {
            const RgbaColor pixel = picture->GetPixel(at.first, at.second);
            // JPEG is lossy, so the colours only come close. The points are the centres of the
            // four quadrants of the 1024 square, away from the edges where scaling mixes colours.
            EXPECT_NEAR(pixel.r, colour.r, 0.1f) << at.first << ", " << at.second;
            EXPECT_NEAR(pixel.g, colour.g, 0.1f) << at.first << ", " << at.second;
            EXPECT_NEAR(pixel.b, colour.b, 0.1f) << at.first << ", " << at.second;
        }
    }
}

TEST_F(LayersEditTest, APictureThatCannotBeReadFallsBackToBackgroundPartZero) {
    Edit("background", 3);
    // Cell 3 is part 2, so the part 0 seen later is a real fallback and not just the starting
    // state.
    layers().ChangePart(3);
    ASSERT_EQ(Get("background").GetCurrentParts(), (Ids{2}));
    std::filesystem::path garbage = scene.Folder() / "broken.png";
    std::ofstream(garbage) << "not a picture";
    scene.gallery.QueuePick(garbage.string());
    LogCapture log;
    layers().ChangePart(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, garbage.string()));
    EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{0}));
    EXPECT_EQ(Get("background").GetImage()->sprite()->name(), "background_0");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Avatar Saved")) << "the avatar is saved in both cases";
    // The avatar saved here names an ordinary part, so no picture may lie beside it.
    EXPECT_FALSE(scene.Data().Exists("autoSave_bg.bg"));
}

TEST_F(LayersEditTest, APickThatFindsNothingChangesNothing) {
    Edit("background", 3);
    LogCapture log;
    // Nothing was queued, so the pick ends with an error. Unlike an unreadable picture, this
    // neither changes the part nor saves the avatar.
    layers().ChangePart(0);
    EXPECT_TRUE(
        log.Contains("Select image from gallery failed with error. Error: no picture file was chosen"));
    EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{0}));
    EXPECT_FALSE(scene.Data().Exists("autoSave.avatar"));
}

// A gallery that refuses access, as a phone may.
class RefusingGallery : public NativeGallery {
  public:
    int picks = 0;
    GalleryPermission CheckPermission(GalleryAccess, bool) override { return GalleryPermission::Denied; }
    // Answers inside the call, so the test needs no engine step before it looks at the outcome.
    void RequestPermission(GalleryAccess, bool, std::function<void(GalleryPermission)> done) override {
        done(GalleryPermission::Denied);
    }
    // Only counts and does not call back; a refused access must not get this far.
    void PickImage(bool, std::function<void(GalleryPick)>) override { ++picks; }
};

TEST_F(LayersEditTest, RefusedGalleryAccessStopsThePick) {
    RefusingGallery refusing;
    // Takes the place of the scene's gallery in the engine, which from here on holds a pointer to
    // this local object.
    scene.GetEngine().Provide<NativeGallery>(&refusing);
    Edit("background", 3);
    LogCapture log;
    layers().ChangePart(0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Gallery access status: Denied"));
    EXPECT_EQ(refusing.picks, 0);
    EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{0}));
    // The scene outlives the local gallery, so its own one goes back before the pointer would
    // dangle.
    scene.GetEngine().Provide<NativeGallery>(&scene.gallery);
}

} // namespace
