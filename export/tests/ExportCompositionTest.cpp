/*
 * Exports an avatar in a scripted scene and compares the picture written to the gallery, byte for
 * byte, with one that a separate reference compositor makes from the same layers. The reference is
 * composed before the export starts, while the layers still stand as the test arranged them. Other
 * tests read the progress reports, frame times and log lines of a run, to check how long the
 * composition waits, how unusable data ends it and that a second export cannot start during the
 * first. An export spreads over many frames, so a test has to step the engine until it settles
 * before reading files or dialogs.
 */
#include "export/TransparencyCapture.h"
#include "export/tests/CompositorReference.h"
#include "export/tests/support/ExportCatalogue.h"
#include "export/tests/support/ExportScene.h"

#include "avatar/Layers.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The red, green and blue values all differ, so a mix-up of channels in the tinting changes the
// picture.
const RgbaColor kSkin{0.9f, 0.6f, 0.5f, 1};
// An alpha of 0.5 makes the tint's own transparency count, which the opaque colours cannot show.
const RgbaColor kHalfBlue{0.2f, 0.4f, 1, 0.5f};
// Within the white test (squared distance 3e-11), so it does not tint.
const RgbaColor kAlmostWhite{1, 1, 1, 1 - 3e-6f};

// The composition's input read from the scene the plain way: every drawable layer in drawing
// order, each image's whole texture, its colour by colour tag, its enabled flag and its width.
std::vector<CompositionLayer> ReferenceInput(const Layers& layers) {
    std::vector<CompositionLayer> input;
    for (const Layer* layer : layers.loadedParts()) {
        // The image list starts empty and is filled below. A layer without images still goes into
        // the input, since empty layers count in the order too.
        CompositionLayer read{layer->GetTitle(), layer->GetCurrentParts(), {}};
        for (const UiImage* image : layer->GetImages()) {
            // A multiselect layer shows several parts at once and colours them one by one, so the
            // tag is the sprite's name, as with "acc_1" in DressUp. Other layers share one tag
            // among all their images.
            std::string tag = layer->isMultiselect() ? image->sprite()->name() : layer->GetTag();
            // A disabled image is passed on with its flag instead of being left out, because it
            // can still serve as the base.
            read.images.push_back({image->sprite()->texture(), image->Enabled(), layer->GetColor(tag),
                                   image->Object().Layout().sizeDelta().x});
        }
        input.push_back(std::move(read));
    }
    return input;
}

// Wraps the static sizes table as the lookup the reference compositor takes. The lambda captures
// nothing and reads the table when called. A key without an entry gives nullopt, the case the
// user's own background relies on.
PlacementLookup Paddings() {
    return [](std::string_view key) -> std::optional<PlacementEntry> {
        const SizesEntry* entry = Layers::paddings.Find(key);
        return entry ? std::optional<PlacementEntry>(*entry) : std::nullopt;
    };
}

// A file that cannot be opened gives no bytes here and raises nothing, so it is left to the
// decoder's Result to report the failure.
Result<Texture> ReadPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ImageCodec::DecodeImage(bytes, path);
}

// A missing folder counts as an empty gallery; without the check the directory iterator would
// throw. The order of the entries is unspecified, so callers should use the count or the single
// entry.
std::vector<std::string> GalleryFiles(const std::string& folder) {
    std::vector<std::string> files;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

// The progress values of a composition of n layers: 0, then the bar moves by 0.9 / n per layer
// (ahead of the base and in the drawing pass alike), then 0.8 and 0.83.
std::vector<float> ComposingValues(std::size_t n) {
    // The result has n + 3 values. For n = 10 they are 0, then 0.09, 0.18, 0.27 and so on up to
    // about 0.9, then 0.8 and 0.83.
    std::vector<float> values{0};
    float delta = 0.9f / static_cast<float>(n);
    float progress = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The steps are added up one after another, not computed as i * delta, because a test
        // compares the values for exact equality and the two ways can round differently.
        progress += delta;
        values.push_back(progress);
    }
    values.push_back(0.8f);
    values.push_back(0.83f);
    return values;
}

// Holds one scene on the standard catalogue, started before the test body runs. GoogleTest builds
// a new fixture for each test, and ExportToGallery counts on that: it expects exactly one file in
// the gallery afterwards.
class ExportCompositionTest : public ::testing::Test {
  protected:
    ExportCompositionTest() : scene(ExportCatalogue::Standard()) {}
    void SetUp() override { scene.Start(); }

    Layers& layers() { return scene.GetLayers(); }
    Layer& Get(const std::string& title) { return scene.avatar.LayerOf(title); }
    // A varied avatar: a tinted body reaching past the left and top edges, the eyes, hair past the
    // bottom, three accessories (at the top-right corner, past the right edge, past the left edge)
    // of which one is half-transparent blue and one "white" within the test.
    void DressUp() {
        Get("body").SetPart(1);
        Get("eyes").SetPart(1);
        Get("hair").SetPart(1);
        // On this multiselect layer each SetPart adds to the parts already chosen. Leaving out 2
        // gives a list with a gap, [0, 1, 3], which the automatic save is later searched for.
        for (int part : {0, 1, 3}) {
            Get("acc").SetPart(part);
        }
        layers().changeColor("skin", kSkin);
        layers().changeColor("acc_1", kHalfBlue);
        layers().changeColor("acc_3", kAlmostWhite);
        layers().changeColor("hair", {0.3f, 0.2f, 0.1f, 1});
    }
    // Exports to the gallery, presses "OK" on the success dialog and returns the picture written.
    Texture ExportToGallery() {
        layers().ExportAvatar();
        // The checks in this method are EXPECT and not ASSERT, because a fatal assertion returns
        // without a value and cannot be used in a method that returns a Texture. The code below
        // therefore has to cope with a check that has failed.
        EXPECT_TRUE(scene.StepUntilSettled());
        EXPECT_EQ(scene.dialogs->OpenCount(), 1u);
        std::vector<std::string> files = GalleryFiles(scene.GalleryFolder());
        EXPECT_EQ(files.size(), 1u);
        if (scene.dialogs->OpenCount() > 0) {
            scene.dialogs->PressButton(0);
        }
        // With no file the result is an error, so files[0] is not touched. The method then returns
        // an empty Texture, and the caller's size checks fail instead of the test crashing.
        Result<Texture> picture =
            files.empty() ? Result<Texture>(MakeError("no picture")) : ReadPicture(files[0]);
        EXPECT_TRUE(picture.ok()) << (picture.ok() ? "" : picture.error());
        return picture.ok() ? std::move(*picture) : Texture();
    }
    // Runs setUp, composes the reference, exports, then compares. Size and format are asserted
    // first so that the byte comparison is made between pictures of the same shape.
    void ExpectPictureEqualsReference(const std::function<void()>& setUp, const std::string& what) {
        SCOPED_TRACE(what);
        setUp();
        // This has to come before the export, which ends by reloading the avatar from its
        // automatic save and so may replace the images read here.
        std::optional<Texture> reference = CompositorReference::Compose(ReferenceInput(layers()), Paddings());
        ASSERT_TRUE(reference.has_value());
        Texture picture = ExportToGallery();
        ASSERT_EQ(picture.width(), 1024);
        ASSERT_EQ(picture.height(), 1024);
        ASSERT_EQ(picture.format(), TextureFormat::RGBA32);
        // FirstDifference gives -1 when no byte differs, otherwise the position of the first that
        // does.
        EXPECT_EQ(FirstDifference(picture, *reference), -1) << "first differing byte";
    }

    ExportScene scene;
};

TEST_F(ExportCompositionTest, TheExportedPictureEqualsTheReferencePixelForPixel) {
    ExpectPictureEqualsReference([this] { DressUp(); }, "a varied avatar");
}

// ReferenceInput keeps the disabled image in the list, so both sides must choose the background as
// the base. If disabled images were passed over in that search, a later layer would take its place
// and the pictures would differ.
TEST_F(ExportCompositionTest, ABaseWhoseImageIsDisabledStillServesAsTheBaseButIsNotDrawnAgain) {
    ExpectPictureEqualsReference(
        [this] {
            DressUp();
            Get("background").GetImage()->SetEnabled(false);
        },
        "disabled base image");
}

TEST_F(ExportCompositionTest, TheUsersOwnBackgroundWithoutASizesEntryIsTheBase) {
    // A 300 × 200 picture, scaled to 1024 × 1024 when picked; its part number has no sizes entry.
    fs::path file = scene.avatar.Folder() / "picked.png";
    // The blank picture is enough here, since its size and its missing sizes entry are what
    // matter. The sides are unequal and neither is 1024, so picking it has to scale it.
    std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(300, 200));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ExpectPictureEqualsReference(
        [&] {
            DressUp();
            // ChangePart acts on the current layer, so the background must be made current first.
            // The pick must be queued before ChangePart too, because that call already takes the
            // file.
            layers().changeLayer("background");
            scene.Gallery().QueuePick(file.string());
            layers().ChangePart(0);
            // A failed assertion in this lambda leaves the lambda alone; the comparison after it
            // still runs.
            ASSERT_EQ(Get("background").GetCurrentParts(), std::vector<std::int32_t>{Layer::kCustomPart});
        },
        "custom background");
}

TEST_F(ExportCompositionTest, TheProgressRisesByLayerThenStepsBackToPointEightAndEndsAtOne) {
    DressUp();
    layers().ExportAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    // The layer count is read from the scene, so the expected values follow the catalogue if it
    // gains or loses layers.
    std::vector<float> composing = ComposingValues(layers().loadedParts().size());
    std::vector<float> expected = composing;
    // These three belong to the output stage, after composing has ended at 0.83.
    for (float value : {0.9f, 0.91f, 0.92f}) {
        expected.push_back(value);
    }
    EXPECT_EQ(scene.ProgressValues(), expected);
    // The composing list ends with the last layer's step, 0.8 and 0.83, so the third value from
    // the end is where the bar stood before it stepped back.
    EXPECT_NEAR(composing[composing.size() - 3], 0.9f, 1e-6f) << "the bar reaches 0.9 after the drawing pass";
    EXPECT_TRUE(scene.OverlayShown()) << "the overlay stays while the dialog is open";
    scene.dialogs->PressButton(0);
    // The last report comes from pressing OK and not from the saving itself.
    EXPECT_EQ(scene.progress.back().value, 1.0f);
    EXPECT_FALSE(scene.OverlayShown());
}

TEST_F(ExportCompositionTest, TheAutomaticSaveIsWrittenOnceTheBaseIsFoundAndPartsWaitHalfASecondEach) {
    DressUp();
    LogCapture log;
    // The value -1 means that no save has been seen yet. The sink keeps the time of the first
    // matching line and ignores later ones.
    double savedAt = -1;
    int sink = Log::AddSink([&](const LogLine& line) {
        if (line.text == "Avatar Saved" && savedAt < 0) {
            savedAt = scene.GetEngine().Time().PreciseTime();
        }
    });
    layers().ExportAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    Log::RemoveSink(sink);
    double started = scene.progress.front().time;
    // Exact equality of two times holds because both are read within the same frame, in which the
    // clock does not move.
    EXPECT_EQ(savedAt, started) << "the background is the base: no wait before the save";
    std::size_t images = 0;
    for (const Layer* layer : layers().loadedParts()) {
        images += layer->GetImages().size();
    }
    // Pins the number behind the time limits below: 8 images at 0.5 s each make 4 s. If the
    // catalogue changes, this fails first and says why.
    ASSERT_EQ(images, 8u); // background (drawn onto itself), body, eye white, pupil, hair, three accessories
    auto composed = std::find_if(scene.progress.begin(), scene.progress.end(),
                                 [](const ExportScene::Report& r) { return r.value == 0.8f; });
    ASSERT_NE(composed, scene.progress.end());
    // With 8 images the time from the save to the 0.8 report must lie from 4 s to under 5 s. The
    // spare second takes up waits that end late, at the next frame.
    EXPECT_GE(composed->time - savedAt, 0.5 * static_cast<double>(images));
    EXPECT_LT(composed->time - savedAt, 0.5 * static_cast<double>(images) + 1);
    std::optional<std::string> autoSave = scene.avatar.ReadData("autoSave.avatar");
    ASSERT_TRUE(autoSave.has_value());
    // This searches the saved text itself, so it depends on the spacing of the file as well as on
    // the parts.
    EXPECT_NE(autoSave->find("\"acc\", \"parts\" : [0, 1, 3]"), std::string::npos) << *autoSave;
}

// Ten layers make each step 0.9 / 10 = 0.09. The three empty layers before the base move the bar
// to 0.27 and cost 0.1 s each, so the save comes about 0.3 s after the start.
TEST(ExportTenLayersTest, ThreeEmptyLayersAheadOfTheBaseWaitThreeTenthsAndLeaveTheBarAtPoint27) {
    ExportScene scene(ExportCatalogue::TenLayers());
    scene.Start();
    ASSERT_EQ(scene.GetLayers().loadedParts().size(), 10u);
    double savedAt = -1;
    int sink = Log::AddSink([&](const LogLine& line) {
        if (line.text == "Avatar Saved" && savedAt < 0) {
            savedAt = scene.GetEngine().Time().PreciseTime();
        }
    });
    scene.GetLayers().ExportAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    Log::RemoveSink(sink);

    float delta = 0.9f / 10;
    ASSERT_GE(scene.progress.size(), 4u);
    EXPECT_EQ(scene.progress[0].value, 0.0f);
    // Adding delta three times repeats the rounding of the bar, which lets the check be exact; 3 *
    // delta might differ in the last bit.
    EXPECT_EQ(scene.progress[3].value, delta + delta + delta);
    EXPECT_NEAR(scene.progress[3].value, 0.27f, 1e-6f);
    double waited = savedAt - scene.progress[0].time;
    EXPECT_GE(waited, 0.3);
    // At 60 frames a second this allows four frames, about 0.067 s: one for each of the three
    // waits to overrun and one to spare.
    EXPECT_LT(waited, 0.3 + 4.0 / 60) << "three waits of 0.1 s, each ending at a frame";
    EXPECT_EQ(scene.progress[3].time, savedAt) << "the drawing pass starts in the frame that found the base";
}

// Data the composition cannot use ends the export with a logged error, the overlay hidden and the
// user told in a dialog, on the gallery path and the share path alike.
TEST(ExportFaultTest, UnusableDataEndsTheExportWithTheOverlayHiddenAnErrorAndADialog) {
    // One kind of unusable data. The setUp step runs on the started scene, because it changes live
    // layers, and the error is a fragment looked for in both the log and the dialog.
    struct Case {
        const char* what;
        const fs::path& tree;
        std::function<void(ExportScene&)> setUp;
        const char* error;
    };
    const Case cases[] = {
        {"no layer shows a picture", ExportCatalogue::NoPictures(), [](ExportScene&) {},
         "no layer shows a picture to serve as the base"},
        {"a base of 512 x 512", ExportCatalogue::Standard(),
         [](ExportScene& s) { s.avatar.LayerOf("background").SetPart(3); }, "is 512 x 512, not 1024 x 1024"},
        {"a part smaller than its size", ExportCatalogue::Standard(),
         [](ExportScene& s) {
             s.avatar.LayerOf("hair").SetPart(0);
             // The layout is enlarged after the part is set, so the hair asks for a side of 600
             // that its picture cannot fill.
             s.avatar.LayerOf("hair").GetImage()->Object().Layout().SetSizeDelta({600, 600});
         },
         "too small for a side of 600"},
    };
    for (const Case& c : cases) {
        for (bool share : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (share ? ", shared" : ", to the gallery"));
            // A new scene for each case and route keeps the counts below honest: one dialog, and a
            // gallery that was empty to begin with.
            ExportScene scene(c.tree);
            scene.Start();
            c.setUp(scene);
            LogCapture log;
            if (share) {
                scene.GetLayers().ShareAvatar();
            } else {
                scene.GetLayers().ExportAvatar();
            }
            ASSERT_TRUE(scene.StepUntilSettled());
            EXPECT_EQ(scene.progress.back().value, 1.0f);
            // Unlike after a successful export to the gallery, the overlay is already gone while
            // the dialog is open. The same check after the button press makes sure that closing
            // the dialog does not bring it back.
            EXPECT_FALSE(scene.OverlayShown());
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
            ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
            const AlertDialog& dialog = scene.dialogs->Dialog(0);
            EXPECT_EQ(dialog.title, "Export error");
            EXPECT_NE(dialog.message.find(c.error), std::string::npos) << dialog.message;
            ASSERT_EQ(dialog.buttons.size(), 1u);
            scene.dialogs->PressButton(0);
            EXPECT_FALSE(scene.OverlayShown());
            EXPECT_TRUE(GalleryFiles(scene.GalleryFolder()).empty());
            EXPECT_TRUE(scene.avatar.ReadData("autoSave.avatar").has_value())
                << "the avatar is saved all the same";
        }
    }
}

TEST_F(ExportCompositionTest, ASecondExportIsNotStartedWhileOneIsComposed) {
    LogCapture log;
    layers().ExportAvatar();
    // One frame is enough to have the first export under way but far from done, since composing
    // waits half a second for an image.
    scene.GetEngine().Step();
    layers().ShareAvatar();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "An export is still being composed"));
    ASSERT_TRUE(scene.StepUntilSettled());
    std::vector<float> values = scene.ProgressValues();
    // An export reports exactly 0 once, at its start, so counting the zeros counts the exports
    // that ran.
    EXPECT_EQ(std::count(values.begin(), values.end(), 0.0f), 1) << "one export ran";
    // Checked after the first export has settled, so it also shows that the refused share was
    // dropped and not kept for later.
    EXPECT_TRUE(scene.share.LastFiles().empty());
}

} // namespace

// The user's own picture as the base, with structure in every channel (a gradient with an alpha
// ramp), so that a base read wrongly (rows, columns, channels or alpha) shows.
TEST_F(ExportCompositionTest, TheUsersOwnPictureWithStructureIsTheBaseAsItIs) {
    // The picture already has the size of the base, so no scaling blurs the pattern.
    Texture picked(1024, 1024, TextureFormat::RGBA32);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            // Red follows the column and green the row, so swapped axes show, while blue and alpha
            // follow patterns of both. Pixel (0, 5), for example, has red 0, green 5/1023, blue
            // 5/255 and alpha 5/511.
            picked.SetPixel(x, y,
                            {x / 1023.0f, y / 1023.0f, ((x ^ y) & 255) / 255.0f, ((x + y) % 512) / 511.0f});
        }
    }
    fs::path file = scene.avatar.Folder() / "structured.png";
    std::vector<uint8_t> png = *ImageCodec::EncodePng(picked);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    DressUp();
    layers().changeLayer("background");
    scene.Gallery().QueuePick(file.string());
    layers().ChangePart(0);
    ASSERT_EQ(Get("background").GetCurrentParts(), std::vector<std::int32_t>{Layer::kCustomPart});
    std::shared_ptr<Sprite> shown = Get("background").GetCustomImage();
    ASSERT_TRUE(shown && shown->texture());
    // Copies the pixels, so that the comparison below does not depend on what the export and its
    // reload do to the sprite. It takes the texture on show, not the one drawn above, because that
    // is what the export reads.
    const Texture base = *shown->texture();

    std::optional<Texture> reference = CompositorReference::Compose(ReferenceInput(layers()), Paddings());
    ASSERT_TRUE(reference.has_value());
    Texture picture = ExportToGallery();
    ASSERT_EQ(picture.width(), 1024);
    ASSERT_EQ(picture.height(), 1024);
    EXPECT_EQ(FirstDifference(picture, *reference), -1) << "first differing byte";
    // Column 0 is never drawn over: it is the user's picture itself, row for row, alpha and all.
    std::set<std::uint32_t> levels;
    for (int y = 0; y < 1024; ++y) {
        Color32 expected = Color32::From(base.GetPixel(0, y));
        ASSERT_EQ(Color32::From(picture.GetPixel(0, y)), expected) << "row " << y;
        // Packs the four channels into one number so that the set counts distinct colours. Alpha
        // is cast first because shifting a value of 128 or more by 24 would reach the sign bit of
        // an int.
        levels.insert(expected.r | expected.g << 8 | expected.b << 16 |
                      static_cast<std::uint32_t>(expected.a) << 24);
    }
    // In column 0 blue repeats after 256 rows while green climbs over all 1024, so the rows drawn
    // above differ from one another. A limit of 500 leaves room for some loss but still catches a
    // flat or repeated column.
    EXPECT_GT(levels.size(), 500u) << "the picture has structure down its first column";
}
