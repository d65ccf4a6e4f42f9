#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "export/TransparencyCapture.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

const RgbaColor kRed{1, 0, 0, 1};
const RgbaColor kBlue{0, 0, 1, 1};

// While it lives, no file of this process grows beyond `bytes` (writes past it fail with EFBIG), so
// that a save can be made to fail even when the tests run as root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

class LayersFileTest : public ::testing::Test {
  protected:
    void SetUp() override { scene.Start(); }

    Layers& layers() { return scene.GetLayers(); }
    Layer& Get(const std::string& title) { return scene.LayerOf(title); }
    std::string WritePicture(const std::string& name, int width, int height) {
        std::filesystem::path file = scene.Folder() / name;
        std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(width, height));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return file.string();
    }
    // Shows a picked gallery picture as the background (and so saves the automatic file).
    void PickBackground() {
        layers().changeLayer("background");
        scene.gallery.QueuePick(WritePicture("picked.png", 4, 4));
        layers().ChangePart(0);
        ASSERT_EQ(Get("background").GetCurrentParts(), (Ids{Layer::kCustomPart}));
    }

    AvatarScene scene;
};

TEST(LayersFileLayoutTest, HairOnPartThreeIsWrittenByteForByte) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue("<parts><layer file=\"hair\" z=\"0\"/></parts>");
    scene.catalogue.AddPictures("hair", 4);
    scene.catalogue.AddPreviews("hair", 4);
    scene.Start();
    scene.LayerOf("hair").SetPart(3);
    LogCapture log;
    scene.GetLayers().SaveAvatar("");
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), "{\n"
                                                 "\"parts\" : [\n"
                                                 "{\"title\" : \"hair\", \"parts\" : [3]}\n"
                                                 "],\n"
                                                 "\"colors\" : [\n"
                                                 "]\n"
                                                 "}");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hair - True 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Avatar Saved"));
    scene.GetEngine().StepFrames(3);
    EXPECT_FALSE(scene.Data().Exists("autoSave.avatarPreview")) << "the automatic file has no preview";
}

TEST_F(LayersFileTest, OnlyVisibleLayersAndColouredLeavesAreSaved) {
    Get("acc").SetPart(5);
    Get("acc").SetPart(2);
    layers().changeColor("skin", kRed);
    layers().changeColor("acc_5", kBlue);
    LogCapture log;
    layers().SaveAvatar("");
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
    layers().SaveAvatar("slot1");
    Get("acc").SetPart(5);
    Get("acc").SetPart(1);
    layers().LoadAvatar(true, "slot1");
    EXPECT_EQ(Get("acc").GetCurrentParts(), (Ids{5, 2}));
    EXPECT_EQ(SpriteNames(Get("acc")), (std::vector<std::string>{"acc_5", "acc_2"}));
}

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
    EXPECT_EQ(shown->texture()->width(), 1024);
    EXPECT_EQ(shown->texture()->name(), "autoSave_bg");
    EXPECT_TRUE(background.GetImagesLinks().empty());
}

TEST_F(LayersFileTest, AMissingOrBrokenBackgroundPictureLeavesTheBackgroundAsItWas) {
    PickBackground();
    scene.Stop();
    for (const char* damage : {"delete", "garbage"}) {
        std::filesystem::path picture = scene.DataPath("autoSave_bg.bg");
        if (std::string(damage) == "delete") {
            std::filesystem::remove(picture);
        } else {
            std::ofstream(picture) << "not a png";
        }
        LogCapture log;
        scene.Start();
        EXPECT_EQ(Get("background").GetCurrentParts(), (Ids{0})) << damage;
        EXPECT_EQ(SpriteNames(Get("background")), (std::vector<std::string>{"background_0"})) << damage;
        EXPECT_TRUE(log.Contains(LogLevel::Info, picture.string())) << damage;
        if (std::string(damage) == "garbage") {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Background picture " + picture.string())) << damage;
        }
        scene.Stop();
        scene.WriteData("autoSave.avatar",
                        "{\"parts\" : [{\"title\" : \"background\", \"parts\" : [-2147483648]}]}");
    }
}

TEST_F(LayersFileTest, AFileNamingAnUnknownLayerLoadsTheOthers) {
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
    layers().LoadAvatar(true, "slot9");
    EXPECT_TRUE(Get("hair").GetCurrentParts().empty());
    EXPECT_TRUE(Get("acc").GetImages().empty());
    EXPECT_EQ(Get("body").GetCurrentParts(), (Ids{1})) << "clearing keeps mandatory parts";
    EXPECT_EQ(Get("body").GetImage()->color(), RgbaColor::white);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "hair (4) reseted"));
    layers().LoadAvatar(false, "slot9");
    EXPECT_FALSE(scene.Data().Exists("slot9.avatar"));
}

TEST_F(LayersFileTest, ASlotSaveWritesAPreviewOverThreeFrames) {
    scene.screen.width = 1080;
    scene.screen.height = 1920;
    LogCapture log;
    layers().SaveAvatar("slot1");
    EXPECT_TRUE(scene.Data().Exists("slot1.avatar"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Avatar Saved"));
    EXPECT_FALSE(scene.Object("menuButton").ActiveSelf()) << "hidden at once";
    EXPECT_FALSE(scene.Object("shareButton").ActiveSelf());
    EXPECT_TRUE(scene.screen.reads.empty());

    scene.GetEngine().Step(); // captured and scaled at the end of this frame
    ASSERT_EQ(scene.screen.reads.size(), 1u);
    const FakeScreen::Read& read = scene.screen.reads[0];
    EXPECT_EQ((ScreenSquare{read.x, read.y, read.width}), (ScreenSquare{0, 840, 1080}));
    EXPECT_EQ(read.height, 1080);
    EXPECT_EQ(read.format, TextureFormat::RGB24);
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
    layers().SaveAvatar("slot3");
    scene.GetEngine().StepFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slot preview slot3.avatarPreview not saved"));
    EXPECT_TRUE(scene.Object("menuButton").ActiveSelf());
    EXPECT_FALSE(scene.Data().Exists("slot3.avatarPreview"));
}

TEST(LayersSquareTest, TheAvatarSquareIsOnTheRightWhenLyingAndOnTopWhenUpright) {
    Layers layers; // no canvas and no tab view needs: the square of the short side
    EXPECT_EQ(layers.AvatarSquare(1080, 1920), (ScreenSquare{0, 840, 1080}));
    EXPECT_EQ(layers.AvatarSquare(1920, 1080), (ScreenSquare{840, 0, 1080}));
    EXPECT_EQ(layers.AvatarSquare(800, 800), (ScreenSquare{0, 0, 800}));
    // With needs, the preview reads the square the layout really leaves.
    layers.tabViewNeeds = {260, 40, 150};
    EXPECT_EQ(layers.AvatarSquare(1080, 1080), (ScreenSquare{358, 716, 364}));
}

// A write that fails is not reported as saved, and the previous files stay as they were.
TEST_F(LayersFileTest, AFailedWriteKeepsThePreviousFiles) {
    Get("hair").SetPart(1);
    layers().SaveAvatar("");
    std::optional<std::string> before = scene.ReadData("autoSave.avatar");
    ASSERT_TRUE(before.has_value());
    Get("hair").SetPart(2);
    {
        LogCapture log;
        FileSizeLimit limit(16);
        layers().SaveAvatar("");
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
        FileSizeLimit limit(static_cast<rlim_t>(withPicture->size()) + 64);
        layers().SaveAvatar("");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Avatar autoSave not saved"));
        EXPECT_FALSE(log.Contains("Avatar Saved"));
    }
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), withPicture);
    EXPECT_EQ(*scene.Data().ReadAllBytes("autoSave_bg.bg"), picture);
}

struct DamagedFile {
    const char* name;
    const char* text;
    const char* error;
    Ids hair;       // what hair shows after the load
    RgbaColor skin; // the body's colour after the load
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {};

// A damaged automatic file is reported with its path at start-up, what came before the damage stays
// applied, the file itself is left untouched and the editor goes on working.
TEST_P(DamagedFileTest, IsReportedAndTheAppGoesOn) {
    const DamagedFile& c = GetParam();
    AvatarScene scene;
    scene.WriteData("autoSave.avatar", c.text);
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Avatar file " + scene.DataPath("autoSave.avatar")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    EXPECT_EQ(scene.LayerOf("hair").GetCurrentParts(), c.hair) << c.name;
    EXPECT_EQ(scene.LayerOf("body").GetImage()->color(), c.skin) << c.name;
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), c.text) << "a load changes no file";

    scene.GetLayers().changeLayer("hair");
    scene.Preferences().SetInt("unlocks-hair", 4);
    scene.GetLayers().ChangePart(0);
    EXPECT_TRUE(scene.LayerOf("hair").IsSelected(0));
}

const RgbaColor kWhite = RgbaColor::white;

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
