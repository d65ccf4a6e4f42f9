#include "export/Screenshoter.h"

#include "avatar/tests/support/FakeScreen.h"
#include "platform/files/DataDirectory.h"
#include "platform/input/Input.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ScreenshoterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-screenshot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data.emplace(*DataDirectory::Open(root.string()));
        screen.width = 12;
        screen.height = 8;
        engine.SetScreen(&screen);
        engine.SetDataDirectory(&*data);
        engine.Provide(&input);
        engine.CreateObject("Screenshoter").AddComponent<Screenshoter>();
    }
    void TearDown() override {
        engine.Shutdown();
        fs::remove_all(root);
    }
    // A frame; with `tapS` the S key goes down in it (and up before the next one).
    void Frame(bool tapS) {
        if (tapS) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, Key::S));
        }
        input.BeginFrame();
        engine.Step();
        if (tapS) {
            input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, Key::S));
        }
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    std::optional<DataDirectory> data;
    FakeScreen screen;
    Input input;
    Engine engine{Clock::Virtual(0.25)};
};

TEST_F(ScreenshoterTest, TheSKeyWritesTheDrawnFrameNamedAfterTheSecondsSinceStart) {
    Frame(false);
    EXPECT_TRUE(Files().empty());
    Frame(true); // at 0.5 s
    Frame(false);
    Frame(true); // at 1 s
    EXPECT_EQ(Files(), (std::vector<std::string>{"Screenshot0.5.png", "Screenshot1.png"}));
    Result<std::vector<std::uint8_t>> bytes = data->ReadAllBytes("Screenshot0.5.png");
    ASSERT_TRUE(bytes.ok());
    Result<Texture> shot = ImageCodec::DecodeImage(*bytes);
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_EQ(shot->width(), 12);
    EXPECT_EQ(shot->height(), 8);
    EXPECT_EQ(Color32::From(shot->GetPixel(5, 3)), (Color32{5, 3, 0, 255})) << "the whole screen, as drawn";
}

TEST_F(ScreenshoterTest, AHeldKeyTakesOneCapture) {
    input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, Key::S));
    for (int i = 0; i < 4; ++i) {
        input.BeginFrame();
        engine.Step();
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"Screenshot0.25.png"});
}

TEST(ScreenshoterNameTest, TheSecondsAreWrittenInTheirShortestForm) {
    EXPECT_EQ(Screenshoter::FileName(12.5f), "Screenshot12.5.png");
    EXPECT_EQ(Screenshoter::FileName(3), "Screenshot3.png");
    EXPECT_EQ(Screenshoter::FileName(1.0f / 3), "Screenshot0.33333334.png");
}

} // namespace
