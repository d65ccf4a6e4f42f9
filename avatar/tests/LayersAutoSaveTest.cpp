// The automatic file written while the app runs: a short while after the last change (the same bytes
// a quit writes), at once on going to the background; an automatic file that cannot be read is never
// saved over; a failed automatic save is told once and does not take the avatar off the screen. Also
// the user's slot load, which changes nothing when the file is damaged, and the slot preview, which
// leaves every control over the square out.

#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"
#include "avatar/tests/support/EnglishTexts.h"
#include "avatar/tests/support/FileSizeLimit.h"
#include "avatar/tests/support/RecordingDialogs.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const RgbaColor kRed{1, 0, 0, 1};
const RgbaColor kBlue{0, 0, 1, 1};

class LayersAutoSaveTest : public ::testing::Test {
  protected:
    LayersAutoSaveTest() {
        UseEnglishTexts();
        scene.configure = [this](Layers& layers) { layers.GetEngine().Provide<NativeDialogs>(&dialogs); };
    }
    Layers& layers() { return scene.GetLayers(); }
    void Seconds(double seconds) {
        scene.GetEngine().StepSeconds(seconds);
        layers().FlushAutoSave();
    }
    std::optional<std::string> AutoSave() { return scene.ReadData("autoSave.avatar"); }
    // Also between two runs, when the scene has no data directory.
    std::string Bytes(const std::string& name) {
        std::ifstream file(scene.DataPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void PickBackground() {
        std::filesystem::path file = scene.Folder() / "picked.png";
        std::vector<uint8_t> png = *ImageCodec::EncodePng(Texture(4, 4));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        layers().changeLayer("background");
        scene.gallery.QueuePick(file.string());
        layers().ChangePart(0);
    }

    AvatarScene scene;
    RecordingDialogs dialogs;
};

TEST_F(LayersAutoSaveTest, TwoSecondsAfterTheLastChangeTheFileHoldsWhatAQuitWrites) {
    scene.Start();
    Seconds(5);
    EXPECT_FALSE(AutoSave()) << "a start without a change writes nothing";
    layers().changeColor("skin", kRed);
    Seconds(1);
    layers().changeColor("skin", kBlue);
    Seconds(1.5);
    EXPECT_FALSE(AutoSave()) << "the second change starts the wait again";
    Seconds(1);
    ASSERT_TRUE(AutoSave());
    const std::string written = *AutoSave();
    EXPECT_EQ(written, layers().AvatarText());
    scene.Stop();
    EXPECT_EQ(AutoSave(), written) << "byte for byte what the quit writes";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LayersAutoSaveTest, ABackgroundPictureAlreadyWrittenIsNotEncodedAgain) {
    scene.Start();
    PickBackground(); // saved at once, with its picture
    const std::string picture = Bytes("autoSave_bg.bg");
    ASSERT_FALSE(picture.empty());
    const auto pictureTime = std::filesystem::last_write_time(scene.DataPath("autoSave_bg.bg"));
    layers().changeColor("skin", kRed);
    Seconds(3);
    EXPECT_EQ(std::filesystem::last_write_time(scene.DataPath("autoSave_bg.bg")), pictureTime);
    const std::string written = *AutoSave();
    EXPECT_NE(written.find("-2147483648"), std::string::npos) << written;
    EXPECT_NE(written.find("\"skin\", \"color\" : [1, 0, 0, 1]"), std::string::npos) << written;
    scene.Stop();
    EXPECT_EQ(AutoSave(), written);
    EXPECT_EQ(Bytes("autoSave_bg.bg"), picture) << "the quit encodes the picture to the same bytes";
}

TEST_F(LayersAutoSaveTest, GoingToTheBackgroundSavesAtOnce) {
    scene.Start();
    layers().changeColor("skin", kRed);
    scene.GetEngine().StepFrames(1);
    scene.GetEngine().SetPaused(true);
    EXPECT_EQ(AutoSave(), layers().AvatarText());
    scene.GetEngine().SetPaused(false);
}

// The change back comes while the writer still has the other text: going to the background then must
// leave the file with what is on screen, not with the write on its way.
TEST_F(LayersAutoSaveTest, GoingToTheBackgroundRightAfterAChangeBackSavesWhatIsOnScreen) {
    scene.Start();
    layers().changeColor("skin", kRed);
    Seconds(3);
    const std::string red = layers().AvatarText();
    ASSERT_EQ(AutoSave(), red);
    layers().changeColor("skin", kBlue);
    const std::string blue = layers().AvatarText();
    for (int frame = 0; frame < 600 && layers().AutoSaveTaken() != blue; ++frame) {
        scene.GetEngine().StepFrames(1);
    }
    ASSERT_EQ(layers().AutoSaveTaken(), blue) << "the delayed save took the blue avatar";
    layers().changeColor("skin", kRed);
    scene.GetEngine().SetPaused(true);
    layers().FlushAutoSave();
    EXPECT_EQ(AutoSave(), red);
    scene.GetEngine().SetPaused(false);
}

TEST_F(LayersAutoSaveTest, AFolderInTheFilesPlaceIsNeverSavedOverAndToldOnce) {
    scene.Start();
    scene.Stop();
    std::filesystem::remove(scene.DataPath("autoSave.avatar"));
    std::filesystem::create_directory(scene.DataPath("autoSave.avatar"));
    std::ofstream(scene.DataPath("autoSave.avatar") + "/note") << "kept";
    LogCapture log;
    scene.Start();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Not loaded");
    EXPECT_NE(dialogs.shown[0].message.find(scene.DataPath("autoSave.avatar")), std::string::npos)
        << dialogs.shown[0].message;
    layers().changeColor("skin", kRed);
    Seconds(3);
    EXPECT_FALSE(layers().SaveAvatar("").ok());
    scene.Stop();
    EXPECT_TRUE(std::filesystem::is_directory(scene.DataPath("autoSave.avatar")));
    EXPECT_TRUE(std::filesystem::exists(scene.DataPath("autoSave.avatar") + "/note"));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no automatic save replaces it in this run"));
}

TEST_F(LayersAutoSaveTest, AFailedSaveIsToldOnceAndWhatAnExportRestoresIsStillTheAvatarOnScreen) {
    scene.Start();
    layers().changeColor("skin", kRed);
    ASSERT_TRUE(layers().SaveAvatar("").ok());
    const std::string before = *AutoSave();
    layers().changeColor("skin", kBlue);
    const std::string shown = layers().AvatarText();
    {
        FileSizeLimit limit(16);
        Seconds(3);
        layers().changeColor("hair", kRed);
        Seconds(3);
    }
    EXPECT_EQ(AutoSave(), before) << "a failed write leaves the file as it was";
    ASSERT_EQ(dialogs.shown.size(), 1u) << "told once, not at every save";
    EXPECT_EQ(dialogs.shown[0].title, "Not saved");
    EXPECT_NE(dialogs.shown[0].message.find("cannot write " + scene.DataPath("autoSave.avatar")),
              std::string::npos)
        << dialogs.shown[0].message;
    // The gallery save rebuilds the avatar from the automatic file: the newer one in memory wins.
    layers().changeColor("hair", kBlue);
    const std::string now = layers().AvatarText();
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(layers().SaveAvatar("").ok());
    }
    layers().ClearAvatar();
    layers().LoadAvatar(false, Layers::kAutoSave);
    EXPECT_EQ(layers().AvatarText(), now);
    EXPECT_NE(now, shown);
}

struct DamagedSlot {
    const char* name;
    const char* text;
};

class LoadSlotTest : public ::testing::TestWithParam<DamagedSlot> {};

TEST_P(LoadSlotTest, ADamagedSlotChangesNothingAndIsSetAside) {
    AvatarScene scene;
    scene.Start();
    Layers& layers = scene.GetLayers();
    layers.changeColor("skin", kRed);
    scene.LayerOf("hair").SetPart(1);
    const std::string shown = layers.AvatarText();
    scene.WriteData("slot4.avatar", GetParam().text);
    Status loaded = layers.LoadSlot("slot4");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("slot4.avatar is damaged; it is kept as"), std::string::npos)
        << loaded.error();
    EXPECT_EQ(layers.AvatarText(), shown);
    EXPECT_FALSE(scene.Data().Exists("slot4.avatar"));
    scene.Stop();
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), shown) << "the quit keeps the avatar the user had";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, LoadSlotTest,
    ::testing::Values(DamagedSlot{"notJson", "{\"parts\" : ["}, DamagedSlot{"notAnObject", "[1, 2]"},
                      // Applied up to the fault by a load that clears first.
                      DamagedSlot{"badIdAfterAGoodOne",
                                  "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2, \"x\"]}]}"},
                      DamagedSlot{"shortColour", "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2]}], "
                                                 "\"colors\" : [{\"tag\" : \"skin\", \"color\" : [0, 0]}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadSlotOtherTest, AnUnreadableSlotChangesNothingAndAMissingOneClears) {
    AvatarScene scene;
    scene.Start();
    Layers& layers = scene.GetLayers();
    layers.changeColor("skin", kRed);
    const std::string shown = layers.AvatarText();
    std::filesystem::create_directory(scene.DataPath("slot2.avatar"));
    EXPECT_FALSE(layers.LoadSlot("slot2").ok());
    EXPECT_EQ(layers.AvatarText(), shown);
    EXPECT_TRUE(std::filesystem::is_directory(scene.DataPath("slot2.avatar"))) << "not a damaged file";
    EXPECT_TRUE(layers.LoadSlot("slot3").ok());
    EXPECT_NE(layers.AvatarText(), shown) << "a slot without a file clears the avatar";
}

TEST(SlotPreviewControlsTest, EveryControlOverTheSquareIsHiddenAndOnlyThoseShownComeBack) {
    AvatarScene scene;
    scene.Start();
    Layers& layers = scene.GetLayers();
    Engine& engine = scene.GetEngine();
    SceneObject& tools = engine.CreateObject("Tools");
    SceneObject& offer = engine.CreateObject("Offer");
    SceneObject& later = engine.CreateObject("Later");
    offer.SetActive(false);
    later.SetActive(false);
    layers.overSquare = {&tools, &offer, &later};
    ASSERT_TRUE(layers.SaveAvatar("slot1").ok());
    EXPECT_FALSE(tools.ActiveSelf());
    EXPECT_FALSE(layers.menuButton->ActiveSelf());
    EXPECT_FALSE(layers.shareButton->ActiveSelf());
    later.SetActive(true); // shown by something else while the capture waits
    engine.StepFrames(3);
    ASSERT_TRUE(scene.Data().Exists("slot1.avatarPreview"));
    EXPECT_TRUE(tools.ActiveSelf());
    EXPECT_TRUE(layers.menuButton->ActiveSelf());
    EXPECT_TRUE(layers.shareButton->ActiveSelf());
    EXPECT_FALSE(offer.ActiveSelf()) << "hidden before the capture, hidden after it";
    EXPECT_TRUE(later.ActiveSelf());
}

// A data folder on a small file system of its own, filled with page-sized files, some of which a test
// removes to leave room for exactly what it wants. Needs root (mount); skipped otherwise.
class NearlyFullFolderTest : public LayersAutoSaveTest {
  protected:
    void SetUp() override {
        scene.Start();
        folder = scene.DataPath("");
        folder.pop_back(); // the trailing slash
        scene.Stop();
        if (::geteuid() != 0 || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs on " << folder << " (needs root)";
        }
        mounted = true;
        const std::string page(kPage, 'f');
        for (int n = 0;; ++n) {
            std::ofstream filler(folder + "/filler" + std::to_string(n), std::ios::binary);
            if (!filler.write(page.data(), kPage).flush()) {
                filler.close();
                std::filesystem::remove(folder + "/filler" + std::to_string(n));
                fillers = n;
                break;
            }
        }
        scene.Start();
    }
    void TearDown() override {
        FreePages(static_cast<std::size_t>(fillers)); // room for the preferences the stop writes
        if (scene.Running()) {
            scene.Stop();
        }
        if (mounted) {
            ::umount(folder.c_str());
        }
    }
    void FreePages(std::size_t pages) {
        for (std::size_t i = 0; i < pages; ++i) {
            std::filesystem::remove(folder + "/filler" + std::to_string(--fillers));
        }
    }
    static constexpr std::size_t kPage = 4096;
    std::string folder;
    bool mounted = false;
    int fillers = 0;
};

// Room for the picture but not for the text after it: neither may change, or the slot's old text
// would meet the new picture.
TEST_F(NearlyFullFolderTest, ASlotSaveThatDoesNotFitWholeLeavesTheSlotAsItWas) {
    PickBackground(); // its automatic save finds no room at all, and changes nothing on disk
    EXPECT_FALSE(AutoSave());
    EXPECT_FALSE(scene.Data().Exists("autoSave_bg.bg"));
    const std::size_t picture = ImageCodec::EncodePng(*layers().CustomBackground())->size();
    ASSERT_LE(layers().AvatarText().size(), kPage);
    FreePages((picture + kPage - 1) / kPage);
    Status saved = layers().SaveAvatar("slot1");
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(scene.Data().Exists("slot1_bg.bg")) << "no picture for a text that is not there";
    EXPECT_FALSE(scene.Data().Exists("slot1.avatar"));
    FreePages(1);
    EXPECT_TRUE(layers().SaveAvatar("slot1").ok()) << "with room for both, both are written";
    EXPECT_TRUE(scene.Data().Exists("slot1_bg.bg"));
}

} // namespace
