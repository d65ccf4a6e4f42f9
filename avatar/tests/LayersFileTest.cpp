/*
 * Checks how an avatar is written to disk and read back through Layers: the text file of parts and
 * colours, the custom background picture beside it, and the preview of a named slot. A test
 * typically changes layers in an AvatarScene, saves or restarts, and then compares the file
 * contents, the log or what the layers show. An empty slot name stands for the automatic file
 * "autoSave". Stopping the scene destroys Layers, which saves that file, and starting it loads the
 * file again. Tests that plant their own automatic file therefore write it while the scene is
 * stopped, or the save on leaving would overwrite it.
 */
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"
#include "avatar/tests/support/EnglishTexts.h"
#include "avatar/tests/support/FileSizeLimit.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

// Components run from 0 to 1 in the order red, green, blue, alpha, and the file uses the same
// order: kRed is written as [1, 0, 0, 1].
const RgbaColor kRed{1, 0, 0, 1};
const RgbaColor kBlue{0, 0, 1, 1};

// GoogleTest builds a new fixture for each test, so each one begins with its own scene, already
// started. Tests that must change the catalogue or the data files before the first start use plain
// TEST and their own AvatarScene.
class LayersFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseEnglishTexts(); // the alert of a failed automatic save reads it
        scene.Start();
    }

    Layers& layers() { return scene.GetLayers(); }
    // The reference belongs to the running scene. Restart destroys the layers, so call Get again
    // afterwards instead of keeping a reference from before.
    Layer& Get(const std::string& title) { return scene.LayerOf(title); }
    // Writes a blank picture of the given size into the scene's folder, not its data folder, and
    // returns the path for the gallery to hand out.
    std::string WritePicture(const std::string& name, int width, int height) {
        std::filesystem::path file = scene.Folder() / name;
        std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(width, height));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return file.string();
    }
    // Shows a picked gallery picture as the background (and so saves the automatic file).
    void PickBackground() {
        // The order matters: ChangePart acts on the current layer, so the background is chosen
        // first, and the pick must be queued before cell 0, the gallery cell of this layer, asks
        // for it.
        layers().changeLayer("background");
        scene.gallery.QueuePick(WritePicture("picked.png", 4, 4));
        layers().ChangePart(0);
        // A failing ASSERT leaves only this helper, not the test that called it; the test then
        // runs on with the failure recorded.
        ASSERT_EQ(Get("background").GetCurrentParts(), (Ids{Layer::kCustomPart}));
    }

    AvatarScene scene;
};

// Pins the exact text of the file, spaces and line breaks included. With no colour set, the
// "colors" list still appears, its brackets on separate lines.
TEST(LayersFileLayoutTest, HairOnPartThreeIsWrittenByteForByte) {
    AvatarScene scene;
    // The default catalogue is replaced by a single hair layer with four pictures, ids 0 to 3.
    // This has to happen before Start, which is why the fixture is not used.
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue("<parts><layer file=\"hair\" z=\"0\"/></parts>");
    scene.catalogue.AddPictures("hair", 4);
    scene.catalogue.AddPreviews("hair", 4);
    scene.Start();
    scene.LayerOf("hair").SetPart(3);
    LogCapture log;
    EXPECT_TRUE(scene.GetLayers().SaveAvatar("").ok());
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), "{\n"
                                                 "\"parts\" : [\n"
                                                 "{\"title\" : \"hair\", \"parts\" : [3]}\n"
                                                 "],\n"
                                                 "\"colors\" : [\n"
                                                 "]\n"
                                                 "}");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hair - True 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Avatar Saved"));
    // A slot's preview is on disk after three frames, so a file still missing by then shows that
    // none was on its way.
    scene.GetEngine().StepFrames(3);
    EXPECT_FALSE(scene.Data().Exists("autoSave.avatarPreview")) << "the automatic file has no preview";
}

// A layer with nothing selected, such as eyes, gets no entry in the file, only a "False" line in
// the log. Body and ears share the tag "skin", which is written once.
TEST_F(LayersFileTest, OnlyVisibleLayersAndColouredLeavesAreSaved) {
    Get("acc").SetPart(5);
    Get("acc").SetPart(2);
    layers().changeColor("skin", kRed);
    layers().changeColor("acc_5", kBlue);
    LogCapture log;
    EXPECT_TRUE(layers().SaveAvatar("").ok());
    // Part ids keep the order of selection (5, then 2), while the colours do not keep the order
    // they were set in: "skin" was set first, yet "acc_5" is written first. Background, body and
    // ears have part 0 without the test choosing it.
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), "{\n"
                                                 "\"parts\" : [\n"
                                                 "{\"title\" : \"background\", \"parts\" : [0]},\n"
                                                 "{\"title\" : \"body\", \"parts\" : [0]},\n"
                                                 "{\"title\" : \"ears\", \"parts\" : [0]},\n"
                                                 "{\"title\" : \"acc\", \"parts\" : [5, 2]}\n"
                                                 "],\n"
                                                 "\"colors\" : [\n"
                                                 "{\"tag\" : \"acc_5\", \"color\" : [0, 0, 1, 1]},\n"
                                                 "{\"tag\" : \"skin\", \"color\" : [1, 0, 0, 1]}\n"
                                                 "]\n"
                                                 "}");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "eyes - False "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "acc - True 5, 2"));
}

TEST_F(LayersFileTest, AMultiselectLayerComesBackInSelectionOrder) {
    Get("acc").SetPart(5);
    Get("acc").SetPart(2);
    EXPECT_TRUE(layers().SaveAvatar("slot1").ok());
    // The selection is moved away from the saved one, so that {5, 2} can only come from the file.
    // Without this step a load that did nothing would pass.
    Get("acc").SetPart(5);
    Get("acc").SetPart(1);
    layers().LoadAvatar(true, "slot1");
    EXPECT_EQ(Get("acc").GetCurrentParts(), (Ids{5, 2}));
    EXPECT_EQ(SpriteNames(Get("acc")), (std::vector<std::string>{"acc_5", "acc_2"}));
}

// Covers the whole round trip with no explicit save. A tag may name one part ("acc_5") or be
// shared by several layers ("skin"), and both kinds must find their pictures again.
TEST_F(LayersFileTest, PartsAndColoursSurviveARestartThroughTheAutomaticFile) {
    Get("acc").SetPart(2);
    Get("acc").SetPart(5);
    Get("hair").SetPart(3);
    Get("body").SetPart(1);
    layers().changeColor("acc_5", kBlue);
    layers().changeColor("skin", kRed);
    scene.Restart(); // destroying Layers saves; the start loads the automatic file
    EXPECT_EQ(Get("acc").GetCurrentParts(), (Ids{2, 5}));
    EXPECT_EQ(Get("acc").GetImagesLinks().at(5)->color(), kBlue) << "a per-part colour finds its part";
    // Part 2 of the same layer stays white, which shows that the colour of "acc_5" did not spread
    // to the layer's other parts.
    EXPECT_EQ(Get("acc").GetImagesLinks().at(2)->color(), RgbaColor::white);
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{3}));
    EXPECT_EQ(Get("body").GetCurrentParts(), (Ids{1})) << "the mandatory layer ends on the saved part";
    EXPECT_EQ(Get("body").GetImage()->color(), kRed);
    EXPECT_EQ(Get("ears").GetImage()->color(), kRed) << "layers sharing a tag come back in one colour";
    EXPECT_GT(scene.link.updates, 0);
}

TEST_F(LayersFileTest, ACustomBackgroundComesBackFromItsPicture) {
    PickBackground();
    scene.Restart();
    Layer& background = Get("background");
    EXPECT_EQ(background.GetCurrentParts(), (Ids{Layer::kCustomPart}));
    std::shared_ptr<Sprite> shown = background.GetCustomImage();
    ASSERT_TRUE(shown && shown->texture());
    // The picked picture was only 4 x 4; by the time it is loaded again it is 1024 wide. The
    // texture carries the name of its file without the extension.
    EXPECT_EQ(shown->texture()->width(), 1024);
    EXPECT_EQ(shown->texture()->name(), "autoSave_bg");
    EXPECT_EQ(background.GetImagesLinks().count(Layer::kCustomPart), 1u);
}

// Each round damages the picture while the scene is stopped and then starts it. The background
// must fall back to its part 0, with no custom id left selected.
TEST_F(LayersFileTest, AMissingOrBrokenBackgroundPictureLeavesTheBackgroundAsItWas) {
    PickBackground();
    scene.Stop();
    for (const char* damage : {"delete", "garbage"}) {
        std::filesystem::path picture = scene.DataPath("autoSave_bg.bg");
        if (std::string(damage) == "delete") {
            std::filesystem::remove(picture);
        } else {
            // Opening the stream creates the file if it is absent and empties it otherwise, so
            // this round does not depend on the previous one having deleted the picture.
            std::ofstream(picture) << "not a png";
        }
        LogCapture log;
        scene.Start();
        EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{0})) << damage;
        EXPECT_EQ(SpriteNames(Get("background")), (std::vector<std::string>{"background_0"})) << damage;
        // The path is logged as information in both rounds; the warning comes only when there is a
        // file that cannot be decoded.
        EXPECT_TRUE(log.Contains(LogLevel::Info, picture.string())) << damage;
        if (std::string(damage) == "garbage") {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Background picture " + picture.string())) << damage;
        }
        scene.Stop();
        // The Stop above has just saved the background as part 0. The file is rewritten to name
        // the custom picture again, or the second round would never look for it.
        scene.WriteData("autoSave.avatar",
                        "{\"parts\" : [{\"title\" : \"background\", \"parts\" : [-2147483648]}]}");
    }
}

TEST_F(LayersFileTest, AFileNamingAnUnknownLayerLoadsTheOthers) {
    // The layout differs on purpose from what SaveAvatar writes: other spacing, CRLF line ends,
    // and a colour component given as text, which is read as 0.5. The unknown title and the
    // unknown tag are passed over without stopping the load.
    scene.WriteData("slot2.avatar", "{ \"parts\":[ {\"title\":\"gone\",\"parts\":[1]},\r\n"
                                    "  {\"title\":\"hair\",\"parts\":[2]} ],\r\n"
                                    "\"colors\":[{\"tag\":\"nobody\",\"color\":[1,0,0,1]},"
                                    "{\"tag\":\"hair\",\"color\":[\"0.5\",0.25,1,1]}]}");
    layers().LoadAvatar(false, "slot2");
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{2}));
    EXPECT_EQ(Get("hair").GetImage()->color(), (RgbaColor{0.5f, 0.25f, 1, 1}));
}

TEST_F(LayersFileTest, LoadingAMissingSlotManuallyOnlyClears) {
    Get("hair").SetPart(1);
    Get("acc").SetPart(0);
    Get("body").SetPart(1);
    layers().changeColor("skin", kRed);
    LogCapture log;
    // The load clears the editor first and then finds no file. Hair and acc end up empty and the
    // colours return to white, but body keeps part 1 because a mandatory layer may not be left
    // without a part.
    layers().LoadAvatar(true, "slot9");
    EXPECT_TRUE(Get("hair").GetCurrentParts().empty());
    EXPECT_TRUE(Get("acc").GetImages().empty());
    EXPECT_EQ(Get("body").GetCurrentParts(), (Ids{1})) << "clearing keeps mandatory parts";
    EXPECT_EQ(Get("body").GetImage()->color(), RgbaColor::white);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hair (4) reseted"));
    // Loading must not create the file it failed to find, whichever way it is called.
    layers().LoadAvatar(false, "slot9");
    EXPECT_FALSE(scene.Data().Exists("slot9.avatar"));
}

// The avatar file is written within the call, while the preview follows over three frames: the
// first reads the screen, the second encodes, the third writes. Stepping one frame at a time pins
// each stage.
TEST_F(LayersFileTest, ASlotSaveWritesAPreviewOverThreeFrames) {
    scene.screen.width = 1080;
    scene.screen.height = 1920;
    LogCapture log;
    EXPECT_TRUE(layers().SaveAvatar("slot1").ok());
    EXPECT_TRUE(scene.Data().Exists("slot1.avatar"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Avatar Saved"));
    EXPECT_FALSE(scene.Object("menuButton").ActiveSelf()) << "hidden at once";
    EXPECT_FALSE(scene.Object("shareButton").ActiveSelf());
    // Nothing is read yet: the buttons were only just hidden, and a frame has to pass without them
    // before the screen is captured.
    EXPECT_TRUE(scene.screen.reads.empty());

    scene.GetEngine().Step(); // captured and scaled at the end of this frame
    ASSERT_EQ(scene.screen.reads.size(), 1u);
    const FakeScreen::Read& read = scene.screen.reads[0];
    // On an upright screen of 1080 x 1920 the square takes the full width and starts at y = 1920 -
    // 1080 = 840. As y counts upwards, that is the top part.
    EXPECT_EQ((ScreenSquare{read.x, read.y, read.width}), (ScreenSquare{0, 840, 1080}));
    EXPECT_EQ(read.height, 1080);
    EXPECT_EQ(read.format, TextureFormat::RGB24);
    // The buttons return as soon as the screen has been read, without waiting for the encoding and
    // the writing.
    EXPECT_TRUE(scene.Object("menuButton").ActiveSelf());
    EXPECT_TRUE(scene.Object("shareButton").ActiveSelf());
    scene.GetEngine().Step(); // encoded
    EXPECT_FALSE(scene.Data().Exists("slot1.avatarPreview"));
    scene.GetEngine().Step(); // written
    Result<std::vector<uint8_t>> png = scene.Data().ReadAllBytes("slot1.avatarPreview");
    ASSERT_TRUE(png.ok()) << png.error();
    Result<Texture> preview = ImageCodec::DecodeImage(*png);
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(preview->width(), 216);
    EXPECT_EQ(preview->height(), 216);
}

TEST_F(LayersFileTest, AFailedPreviewReadIsLoggedAndBringsTheButtonsBack) {
    scene.screen.failReads = true;
    LogCapture log;
    // The save still succeeds, because its result covers the avatar file and the preview is made
    // only in later frames. A failed preview therefore shows up in the log alone.
    EXPECT_TRUE(layers().SaveAvatar("slot3").ok());
    scene.GetEngine().StepFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slot preview slot3.avatarPreview not saved"));
    EXPECT_TRUE(scene.Object("menuButton").ActiveSelf());
    EXPECT_FALSE(scene.Data().Exists("slot3.avatarPreview"));
}

TEST(LayersSquareTest, TheAvatarSquareIsOnTheRightWhenLyingAndOnTopWhenUpright) {
    Layers layers; // no canvas and no tab view needs: the square of the short side
    EXPECT_EQ(layers.AvatarSquare(1080, 1920), (ScreenSquare{0, 840, 1080}));
    // On a lying screen the square has the height as its side and touches the right edge: x = 1920
    // - 1080 = 840. With equal sides, as in the next case, it fills the screen from 0, 0.
    EXPECT_EQ(layers.AvatarSquare(1920, 1080), (ScreenSquare{840, 0, 1080}));
    EXPECT_EQ(layers.AvatarSquare(800, 800), (ScreenSquare{0, 0, 800}));
    // With needs, the preview reads the square the layout really leaves.
    layers.tabViewNeeds = {260, 40, 150};
    // The square shrinks to 470. It still touches the right edge (610 + 470 = 1080) and is centred
    // in height, with (1080 - 470) / 2 = 305 left above and below.
    EXPECT_EQ(layers.AvatarSquare(1080, 1080), (ScreenSquare{610, 305, 470}));
}

// A write that fails is not reported as saved, and the previous files stay as they were.
TEST_F(LayersFileTest, AFailedWriteKeepsThePreviousFiles) {
    Get("hair").SetPart(1);
    EXPECT_TRUE(layers().SaveAvatar("").ok());
    std::optional<std::string> before = scene.ReadData("autoSave.avatar");
    ASSERT_TRUE(before.has_value());
    Get("hair").SetPart(2);
    {
        LogCapture log;
        // Sixteen bytes are too few even for the opening lines and one entry, so the text itself
        // cannot be written. The limit lives in its own block so that it is lifted before the next
        // save.
        FileSizeLimit limit(16);
        EXPECT_FALSE(layers().SaveAvatar("").ok());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Avatar autoSave not saved"));
        EXPECT_FALSE(log.Contains("Avatar Saved"));
    }
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), before);

    // The custom picture failing fails the whole save: the file never names a picture it lacks.
    PickBackground();
    std::optional<std::string> withPicture = scene.ReadData("autoSave.avatar");
    std::vector<uint8_t> picture = *scene.Data().ReadAllBytes("autoSave_bg.bg");
    Get("hair").SetPart(3);
    {
        LogCapture log;
        // The limit leaves room for the text, whose length does not change when hair goes from 2
        // to 3, but not for the 1024-wide picture. So it is the picture that fails here, and the
        // text must not be replaced either.
        FileSizeLimit limit(static_cast<rlim_t>(withPicture->size()) + 64);
        EXPECT_FALSE(layers().SaveAvatar("").ok());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Avatar autoSave not saved"));
        EXPECT_FALSE(log.Contains("Avatar Saved"));
    }
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), withPicture);
    EXPECT_EQ(*scene.Data().ReadAllBytes("autoSave_bg.bg"), picture);
}

// One kind of damage and what must remain after it. The text is the whole file, and the error is a
// fragment looked for in the log. The name becomes part of the test's name, so it may hold only
// letters and digits.
struct DamagedFile {
    const char* name;
    const char* text;
    const char* error;
    Ids hair;       // what hair shows after the load
    RgbaColor skin; // the body's colour after the load
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {};

// The data directory's files whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const AvatarScene& scene, const std::string& prefix) {
    std::vector<std::string> names;
    // The order of directory entries is unspecified, so callers either expect a single name or
    // sort what they read.
    for (const auto& entry : std::filesystem::directory_iterator(scene.Folder() / "data")) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            names.push_back(name);
        }
    }
    return names;
}

// A damaged automatic file is reported with its path at start-up, what came before the damage stays
// applied, the file is kept aside whole before the save on leaving replaces it, and the editor goes
// on working.
TEST_P(DamagedFileTest, IsReportedKeptAsideAndTheAppGoesOn) {
    const DamagedFile& c = GetParam();
    AvatarScene scene;
    scene.WriteData("autoSave.avatar", c.text);
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Avatar file " + scene.DataPath("autoSave.avatar")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    EXPECT_EQ(scene.LayerOf("hair").GetCurrentParts(), c.hair) << c.name;
    EXPECT_EQ(scene.LayerOf("body").GetImage()->color(), c.skin) << c.name;
    std::vector<std::string> aside = FilesStartingWith(scene, "autoSave.avatar.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is kept as " + scene.DataPath(aside[0]))) << c.name;

    // None of the damaged texts gives hair part 0. Finding it selected after the next start
    // therefore proves that the newly saved file was read.
    scene.GetLayers().changeLayer("hair");
    scene.Preferences().SetInt("unlocks-hair", 4);
    scene.GetLayers().ChangePart(0);
    EXPECT_TRUE(scene.LayerOf("hair").IsSelected(0));

    scene.Stop();
    EXPECT_EQ(scene.ReadData(aside[0]), c.text) << "the damaged file survives the save on leaving";
    ASSERT_TRUE(scene.ReadData("autoSave.avatar").has_value());
    EXPECT_NE(scene.ReadData("autoSave.avatar"), c.text);
    scene.Start();
    EXPECT_TRUE(scene.LayerOf("hair").IsSelected(0)) << "the new automatic file loads";
    // Still one copy: the second start met a sound file and put nothing aside.
    EXPECT_EQ(FilesStartingWith(scene, "autoSave.avatar.corrupt-").size(), 1u);
}

// A second damaged file in the same second gets a name of its own.
TEST(DamagedFileAsideTest, EachDamagedFileKeepsItsOwnCopy) {
    AvatarScene scene;
    scene.Start();
    // The three texts fail at different points: unfinished JSON, JSON that is not an object, and
    // an object whose "parts" is not a list.
    for (const char* text : {"{ broken", "[1]", "{\"parts\" : 7}"}) {
        scene.WriteData("slot1.avatar", text);
        EXPECT_FALSE(scene.GetLayers().LoadAvatar(true, "slot1")) << text;
        // The damaged file is moved away, not copied, so nothing is left under the slot's name
        // after the failed load.
        EXPECT_FALSE(scene.ReadData("slot1.avatar").has_value()) << text;
    }
    std::vector<std::string> aside = FilesStartingWith(scene, "slot1.avatar.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> texts;
    for (const std::string& name : aside) {
        texts.push_back(scene.ReadData(name).value_or(""));
    }
    // Sorting makes the comparison independent of directory order. By character code "[" comes
    // before "{", and a space before a quotation mark.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"[1]", "{ broken", "{\"parts\" : 7}"}));
}

const RgbaColor kWhite = RgbaColor::white;

// Parts are applied before colours, entry by entry, until the damage. In IdNotAnInteger the first
// entry gives hair part 1, the id 1.5 in the second stops the load, and the red skin is never
// reached, so body stays white. In ShortColour the parts and the red skin are applied before the
// second colour fails. Text that is not valid JSON applies nothing, even where a complete entry
// precedes the break. Entries are counted from 1 in the messages.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"NotJson",
                    "{\"parts\" : [ {\"title\" : \"hair\", \"parts\" : [1]",
                    "not loaded: not JSON",
                    {},
                    kWhite},
        DamagedFile{"NotAnObject", "[1, 2, 3]", "not loaded: not a JSON object", {}, kWhite},
        DamagedFile{"PartsNotAnArray",
                    "{\"parts\" : \"hair\"}",
                    "is damaged at \"parts\" is not an array",
                    {},
                    kWhite},
        DamagedFile{
            "IdNotAnInteger",
            "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [1]}, {\"title\" : \"acc\", \"parts\" : "
            "[1.5]}], \"colors\" : [{\"tag\" : \"skin\", \"color\" : [1, 0, 0, 1]}]}",
            "is damaged at parts entry 2: part id 1.5 is not a 32-bit integer",
            {1},
            kWhite},
        DamagedFile{
            "ShortColour",
            "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2]}], \"colors\" : [{\"tag\" : \"skin\", "
            "\"color\" : [1, 0, 0, 1]}, {\"tag\" : \"hair\", \"color\" : [1, 0]}]}",
            "is damaged at colors entry 2: \"color\" is not an array of four components",
            {2},
            kRed},
        DamagedFile{"TitleNotText",
                    "{\"parts\" : [{\"title\" : 3, \"parts\" : [1]}]}",
                    "is damaged at parts entry 1: no \"title\" text",
                    {},
                    kWhite}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Adds nothing to the fixture; it only gives the tests below a suite name of their own.
class LayersFileFaultTest : public LayersFileTest {};

// An automatic file that names only the custom background, by its id, the smallest 32-bit integer.
// It has no "colors" list, which the loader accepts.
std::string AutoSaveWithBackground() {
    return "{\"parts\" : [{\"title\" : \"background\", \"parts\" : [-2147483648]}]}";
}

} // namespace

// Leaving the custom picture for a part that has no picture takes the custom picture off the screen:
// what shows and what the file says agree.
TEST_F(LayersFileFaultTest, MovingOnFromTheCustomPictureToAPartWithoutPictureRemovesIt) {
    PickBackground();
    Layer& background = Get("background");
    background.SetPart(7); // no picture "images/background_7"
    EXPECT_EQ(background.GetCurrentParts(), (Ids{7}));
    EXPECT_EQ(background.GetImage(), nullptr) << "the custom picture is gone with its id";
    EXPECT_EQ(background.GetCustomImage(), nullptr);
    EXPECT_FALSE(layers().IsSelectedPart(0)) << "the gallery cell is no longer marked";

    scene.Restart();
    // An id without a picture is still a valid selection: it is saved and restored as 7, and the
    // background simply shows nothing.
    EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{7}));
    EXPECT_EQ(Get("background").GetImage(), nullptr) << "the next start shows what the editor showed";

    Get("background").SetPart(2);
    EXPECT_EQ(SpriteNames(Get("background")), (std::vector<std::string>{"background_2"}));
}

// A colour with a component that is not finite is refused on its own, unlike the damage that stops
// a load: the entry is skipped with a warning, and the parts and the other colours are still read.
TEST_F(LayersFileFaultTest, ColoursThatAreNotFiniteAreRefusedAndNeverWrittenBack) {
    layers().changeColor("skin", kRed);
    layers().changeColor("hair", kBlue);
    // Stopping saves the red and blue set above, so the planted file has to be written after it.
    // Those colours are gone at the next start, which is why white is expected.
    scene.Stop();
    // JSON has no literal for such values, so they come as text, which the loader also takes as a
    // number. "1e39" is finite as written but exceeds the largest float, about 3.4e38, and so
    // turns infinite when stored as one.
    scene.WriteData("autoSave.avatar",
                    "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [1]}], \"colors\" : ["
                    "{\"tag\" : \"skin\", \"color\" : [\"NaN\", 0, 0, 1]},"
                    "{\"tag\" : \"hair\", \"color\" : [1, \"Infinity\", 0, 1]},"
                    "{\"tag\" : \"acc\", \"color\" : [0, 0, 0, \"-Infinity\"]},"
                    "{\"tag\" : \"iris\", \"color\" : [\"1e39\", 0, 0, 1]},"
                    "{\"tag\" : \"eyes\", \"color\" : [0.25, 0.5, 0.75, 1]}]}");
    LogCapture log;
    scene.Start();
    for (const char* tag : {"skin", "hair", "acc", "iris"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Avatar file " + scene.DataPath("autoSave.avatar") +
                                                        ": the colour of \"" + tag +
                                                        "\" is not made of finite"))
            << tag;
    }
    EXPECT_EQ(Get("body").GetImage()->color(), RgbaColor::white) << "the colour stays as it was";
    EXPECT_EQ(Get("hair").GetImage()->color(), RgbaColor::white);
    EXPECT_EQ(Get("hair").GetCurrentParts(), (Ids{1})) << "the rest of the file is read";
    scene.Stop();
    std::string written = scene.ReadData("autoSave.avatar").value_or("");
    // Covers the usual spellings in either case, and "e+" catches a huge number written with an
    // exponent.
    for (const char* word : {"nan", "inf", "NaN", "Infinity", "e+"}) {
        EXPECT_EQ(written.find(word), std::string::npos) << word << " in " << written;
    }
}

TEST(LayersFileBigPictureTest, AnOversizedBackgroundPictureIsScaledOnLoadAndSavedAtTheUsualSize) {
    AvatarScene scene;
    // Larger than 1024 in both directions and not square, so both sides have to change. The two
    // coloured halves make it possible to tell that the content survived the scaling.
    Texture big(2048, 1536, TextureFormat::RGB24);
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            big.SetPixel(x, y,
                         {x < 1024 ? 1.0f : 0.0f, 0, x < 1024 ? 0.0f : 1.0f, 1}); // red left, blue right
        }
    }
    std::vector<uint8_t> png = *ImageCodec::EncodePng(big);
    // An output stream does not create missing folders, and the scene has not been started yet, so
    // the data folder is made here.
    std::filesystem::create_directories(scene.Folder() / "data");
    std::ofstream(scene.DataPath("autoSave_bg.bg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    scene.WriteData("autoSave.avatar", AutoSaveWithBackground());
    LogCapture log;
    scene.Start();
    std::shared_ptr<Sprite> shown = scene.LayerOf("background").GetCustomImage();
    ASSERT_TRUE(shown && shown->texture());
    EXPECT_EQ(shown->texture()->width(), 1024);
    EXPECT_EQ(shown->texture()->height(), 1024);
    // The halves now meet near x = 512. The points at 100 and 900 lie well clear of that edge,
    // where scaling may blend the two colours.
    EXPECT_EQ(Color32::From(shown->texture()->GetPixel(100, 500)), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Color32::From(shown->texture()->GetPixel(900, 500)), (Color32{0, 0, 255, 255}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "is 2048 x 1536; scaled to 1024 x 1024"));

    // The save on leaving writes the scaled picture over the large one, so the file itself is
    // checked for the new size.
    scene.Stop();
    std::ifstream file(scene.DataPath("autoSave_bg.bg"), std::ios::binary);
    // The extra parentheses around the first argument are needed; without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Result<Texture> saved = ImageCodec::DecodeImage(bytes);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->width(), 1024);
    EXPECT_EQ(saved->height(), 1024);
}

// Only the layers that take colours save them: a colour that reaches a layer without colours (through
// its title as tag) shows on screen but is not written, and so does not come back.
TEST_F(LayersFileTest, OnlyColourisedLeavesHaveTheirColoursSaved) {
    layers().changeColor("background", kRed); // background: no colours of its own
    layers().changeColor("eyewhite", kRed);   // a child without colours
    layers().changeColor("hair", kBlue);      // colourised
    // Eyes begins with no part selected. Choosing one before the save gives eyewhite a picture to
    // inspect after the restart.
    Get("eyes").SetPart(1);
    ASSERT_EQ(Get("background").GetImage()->color(), kRed) << "shown all the same";
    ASSERT_EQ(Get("background").GetColor("background"), kRed);
    EXPECT_TRUE(layers().SaveAvatar("").ok());
    std::string text = scene.ReadData("autoSave.avatar").value_or("");
    EXPECT_NE(text.find("{\"tag\" : \"hair\", \"color\" : [0, 0, 1, 1]}"), std::string::npos) << text;
    // The search includes "tag", because the bare word "background" rightly appears in the file as
    // a title among the parts.
    EXPECT_EQ(text.find("\"tag\" : \"background\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"tag\" : \"eyewhite\""), std::string::npos) << text;

    scene.Restart();
    EXPECT_EQ(Get("background").GetImage()->color(), RgbaColor::white);
    EXPECT_EQ(Get("eyewhite").GetImage()->color(), RgbaColor::white);
    // Hair had no part selected when its colour was set and saved. The loaded colour waits under
    // its tag and is applied once a part is shown.
    Get("hair").SetPart(0);
    EXPECT_EQ(Get("hair").GetImage()->color(), kBlue);
}
