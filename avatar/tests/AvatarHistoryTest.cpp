#include "avatar/AvatarHistory.h"
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

class AvatarHistoryTest : public ::testing::Test {
  public:
    void SetUp() override {
        Log::SetQuiet(true);
        scene.Start();
        scene.GetEngine().Provide<Input>(&input);
        layers().UnlockAll();
        history = &scene.GetEngine().CreateObject("history").AddComponent<AvatarHistory>();
        history->layers = &layers();
        Frame();
    }
    void TearDown() override { Log::SetQuiet(false); }

    Layers& layers() { return scene.GetLayers(); }
    void Frame() {
        input.BeginFrame();
        scene.GetEngine().Step();
    }
    // The automatic file as the controller writes it now.
    std::string SavedText() {
        EXPECT_TRUE(layers().SaveAvatar("").ok());
        return scene.ReadData("autoSave.avatar").value_or("<no file>");
    }
    std::string WritePicture(const std::string& name) {
        std::filesystem::path file = scene.Folder() / name;
        Texture picture(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                picture.SetPixel(x, y, {x / 4.0f, y / 4.0f, 0.5f, 1});
            }
        }
        std::vector<uint8_t> png = *ImageCodec::EncodePng(picture);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return file.string();
    }
    void Press(bool down) {
        input.Inject(InputEvent::Pointer(down ? InputEventType::PointerDown : InputEventType::PointerUp,
                                         kMousePointer, {10, 10}));
    }

    AvatarScene scene;
    Input input;
    AvatarHistory* history = nullptr;
};

TEST_F(AvatarHistoryTest, UndoAndRedoOfEveryKindOfChangeGiveTheFileTextOfBeforeAndAfter) {
    struct Change {
        const char* what;
        std::function<void(AvatarHistoryTest&)> make;
    };
    const Change changes[] = {
        {"a part tapped",
         [](AvatarHistoryTest& t) {
             t.layers().changeLayer("hair");
             t.layers().ChangePart(2);
         }},
        {"a colour set",
         [](AvatarHistoryTest& t) {
             t.layers().changeColor("skin", {0.8f, 0.4f, 0.2f, 1});
         }},
        {"a layer cleared",
         [](AvatarHistoryTest& t) {
             t.layers().changeLayer("hair");
             t.layers().ResetLayer();
         }},
        {"a random avatar", [](AvatarHistoryTest& t) { t.layers().RandomAvatar(); }},
        {"everything cleared", [](AvatarHistoryTest& t) { t.layers().ClearAvatar(); }},
        {"a slot loaded", [](AvatarHistoryTest& t) { t.layers().LoadAvatar(true, "slot1"); }},
        {"a gallery background picked",
         [](AvatarHistoryTest& t) {
             t.layers().changeLayer("background");
             t.scene.gallery.QueuePick(t.WritePicture("picked.png"));
             t.layers().ChangePart(0);
         }},
    };
    // A slot that differs from everything else the changes make.
    layers().changeLayer("acc");
    layers().ChangePart(1);
    layers().ChangePart(4);
    EXPECT_TRUE(layers().SaveAvatar("slot1").ok());
    layers().ClearAvatar();
    Frame();
    Frame();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        layers().ClearAvatar();
        layers().changeLayer("hair");
        layers().ChangePart(1);
        Frame();
        const std::string before = SavedText();
        change.make(*this);
        Frame();
        const std::string after = SavedText();
        ASSERT_NE(before, after) << "the change must change the avatar for the test to mean anything";
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_EQ(SavedText(), before);
        ASSERT_TRUE(history->CanRedo());
        history->Redo();
        EXPECT_EQ(SavedText(), after);
    }
}

TEST_F(AvatarHistoryTest, TheUserPictureComesBackWithItsStepWithoutAFile) {
    layers().changeLayer("background");
    scene.gallery.QueuePick(WritePicture("picked.png"));
    layers().ChangePart(0);
    Frame();
    std::shared_ptr<Texture> picture = layers().CustomBackground();
    ASSERT_TRUE(picture);
    layers().changeLayer("background");
    layers().ChangePart(2);
    Frame();
    std::filesystem::remove(scene.DataPath("autoSave_bg.bg"));
    history->Undo();
    EXPECT_EQ(scene.LayerOf("background").GetCurrentParts(), (Ids{Layer::kCustomPart}));
    EXPECT_EQ(layers().CustomBackground(), picture) << "the very picture, not a copy or a file read";
}

TEST_F(AvatarHistoryTest, ANewChangeDropsTheStepsThatCouldBeRedone) {
    layers().changeLayer("hair");
    layers().ChangePart(1);
    Frame();
    layers().ChangePart(2);
    Frame();
    history->Undo();
    ASSERT_TRUE(history->CanRedo());
    layers().ChangePart(3);
    Frame();
    EXPECT_FALSE(history->CanRedo());
    history->Undo();
    EXPECT_EQ(scene.LayerOf("hair").GetCurrentParts(), (Ids{1}));
}

TEST_F(AvatarHistoryTest, AHundredRandomAvatarsUndoBackToTheStart) {
    const std::string start = SavedText();
    for (int i = 0; i < 100; ++i) {
        layers().RandomAvatar();
        Frame();
    }
    int undone = 0;
    while (history->CanUndo()) {
        history->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(SavedText(), start);
}

TEST_F(AvatarHistoryTest, AColourDragIsOneStepWhenThePointerIsReleased) {
    const std::string before = SavedText();
    Press(true);
    Frame();
    for (float g : {0.1f, 0.2f, 0.3f, 0.4f}) {
        layers().changeColor("skin", {1, g, 0, 1});
        Frame();
    }
    EXPECT_FALSE(history->CanUndo()) << "nothing is recorded while the finger is down";
    Press(false);
    Frame();
    history->Undo();
    EXPECT_EQ(SavedText(), before);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(AvatarHistoryTest, AnOperationThatChangesNothingMakesNoStep) {
    layers().changeLayer("hair");
    layers().ChangePart(1);
    Frame();
    const std::size_t steps = history->StepCount();
    layers().changeColor("nothing-has-this-tag", {1, 0, 0, 1});
    layers().LoadAvatar(false, "no-such-slot");
    Frame();
    EXPECT_EQ(history->StepCount(), steps);
}

} // namespace
