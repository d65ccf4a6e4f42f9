#include "platform/driver/RunLoop.h"

#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/pictures/Texture.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string TempDir(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("am_driver_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Counts updates and notes pauses; on destruction stores a preference, as components save on exit.
class Probe : public Component {
  public:
    int updates = 0;
    std::vector<bool> pauses;
    bool quitOnUpdate = false;
    bool* destroyed = nullptr;

  protected:
    void Update() override {
        ++updates;
        if (quitOnUpdate) {
            GetEngine().Quit();
        }
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnDestroy() override {
        *destroyed = true;
        if (PreferenceStore* preferences = GetEngine().FindService<PreferenceStore>()) {
            preferences->SetInt("savedOnExit", 7);
        }
    }
};

class DriverRunLoopTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        RunLoopOptions options;
        options.screen = PixelSize{40, 30};
        auto created = RunLoop::Create(options);
        ASSERT_TRUE(created.ok()) << created.error();
        loop = std::move(created.value());
        probe = &loop->GetEngine().CreateObject("Probe").AddComponent<Probe>();
        probe->destroyed = &destroyed;
    }

    void Inject(InputEventType type) { loop->GetInput().Inject(InputEvent::Of(type)); }

    bool destroyed = false;
    std::unique_ptr<PreferenceStore> preferences; // outlives the loop's shutdown
    std::unique_ptr<RunLoop> loop;
    Probe* probe = nullptr;
};

TEST_F(DriverRunLoopTest, LosingFocusOrMinimisingPausesAndNoFramesRunUntilResumed) {
    loop->StepFrame();
    EXPECT_EQ(probe->updates, 1);

    Inject(InputEventType::FocusLost);
    loop->StepFrame();
    loop->StepFrame();
    EXPECT_TRUE(loop->GetEngine().Paused());
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(loop->Frames(), 3u); // paused frames still count for the loop's waits

    Inject(InputEventType::FocusGained);
    loop->StepFrame();
    EXPECT_FALSE(loop->GetEngine().Paused());
    EXPECT_EQ(probe->updates, 2);

    Inject(InputEventType::Minimised);
    loop->StepFrame();
    Inject(InputEventType::Restored);
    loop->StepFrame();
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(probe->updates, 3);
}

TEST_F(DriverRunLoopTest, EngineQuitEndsTheRunAndFinishRunsDestroyHooksThenSavesPreferences) {
    auto data = DataDirectory::Open(TempDir("quit"));
    ASSERT_TRUE(data.ok()) << data.error();
    preferences = std::make_unique<PreferenceStore>(data.value());
    loop->GetEngine().SetPreferences(preferences.get());

    EXPECT_TRUE(loop->StepFrame());
    probe->quitOnUpdate = true;
    EXPECT_FALSE(loop->StepFrame());
    EXPECT_FALSE(loop->Running());
    EXPECT_FALSE(destroyed);

    loop->Finish();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(loop->GetEngine().IsShutDown());
    std::ifstream file(preferences->FilePath());
    const std::string saved{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(saved.find("\"savedOnExit\": 7"), std::string::npos) << saved;
}

TEST_F(DriverRunLoopTest, ClosingTheWindowStopsBeforeTheFrameRuns) {
    loop->StepFrame();
    Inject(InputEventType::QuitRequested);
    EXPECT_FALSE(loop->StepFrame());
    EXPECT_EQ(probe->updates, 1);
    EXPECT_FALSE(loop->StepFrame());
    loop.reset();
    EXPECT_TRUE(destroyed); // the destructor shuts down as Finish does
}

TEST_F(DriverRunLoopTest, ResizeChangesTheHeadlessScreenAndReportsItOnce) {
    std::vector<std::vector<float>> reports;
    loop->SetScreenChanged([&](int w, int h, float dpi) { reports.push_back({float(w), float(h), dpi}); });
    loop->StepFrame();
    EXPECT_TRUE(reports.empty());

    loop->RequestResize(24, 50);
    loop->StepFrame();
    loop->StepFrame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::vector<float>{24, 50, RunLoop::kDefaultHeadlessDpi}));
    EXPECT_EQ(loop->GetScreen().Width(), 24);
    EXPECT_EQ(loop->GetScreen().Height(), 50);
}

FrameTask ReadAtEndOfFrame(Engine& engine, std::optional<Result<Texture>>& out, Rect area,
                           TextureFormat format) {
    co_await EndOfFrame();
    out = engine.GetScreen().ReadPixels(int(area.x), int(area.y), int(area.width), int(area.height), format);
}

TEST_F(DriverRunLoopTest, ScreenReadsTheDrawnFrameBottomRowFirst) {
    RenderDevice& device = loop->Device();
    loop->SetDraw([&] {
        device.BeginFrame({0, 0, 1, 1});
        device.FillRect({0, 0, 40, 1}, {1, 0, 0, 1}); // the bottom row
    });
    std::optional<Result<Texture>> rgba, rgb, outside;
    Engine& engine = loop->GetEngine();
    engine.StartTask(ReadAtEndOfFrame(engine, rgba, {0, 0, 4, 3}, TextureFormat::RGBA32));
    engine.StartTask(ReadAtEndOfFrame(engine, rgb, {2, 0, 2, 2}, TextureFormat::RGB24));
    engine.StartTask(ReadAtEndOfFrame(engine, outside, {30, 25, 20, 10}, TextureFormat::RGBA32));
    loop->StepFrame();

    ASSERT_TRUE(rgba && rgba->ok()) << (rgba ? rgba->error() : "not read");
    const Texture& t = rgba->value();
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.height(), 3);
    EXPECT_EQ(t.GetPixel(0, 0), (RgbaColor{1, 0, 0, 1}));
    EXPECT_EQ(t.GetPixel(3, 1), (RgbaColor{0, 0, 1, 1}));
    ASSERT_TRUE(rgb && rgb->ok());
    EXPECT_EQ(rgb->value().format(), TextureFormat::RGB24);
    EXPECT_EQ(rgb->value().GetPixel(1, 0), (RgbaColor{1, 0, 0, 1}));
    EXPECT_EQ(rgb->value().GetPixel(1, 1), (RgbaColor{0, 0, 1, 1}));
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->ok());
}

TEST_F(DriverRunLoopTest, CaptureWritesTheFrameAsPngAndFailsWhilePaused) {
    loop->SetClearColor({0, 1, 0, 1});
    const std::string path = TempDir("capture") + "/shot.png";
    ASSERT_TRUE(loop->CaptureFrame(path).ok());
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto picture = Texture::FromEncoded(bytes, "shot", path);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 30);
    EXPECT_EQ(picture->GetPixel(5, 5), (RgbaColor{0, 1, 0, 1}));

    LogCapture log;
    Inject(InputEventType::Minimised);
    Status paused = loop->CaptureFrame(TempDir("capture_paused") + "/shot.png");
    EXPECT_FALSE(paused.ok());
    EXPECT_NE(paused.error().find("paused"), std::string::npos) << paused.error();
}

TEST_F(DriverRunLoopTest, DispatchSeesTheFrameInputBeforeTheEngineSteps) {
    std::vector<std::string> order;
    loop->SetDispatch([&](const Input& input) {
        order.push_back(input.GetKeyDown(Key::Escape) ? "dispatch escape" : "dispatch");
        EXPECT_EQ(probe->updates, int(order.size()) - 1);
    });
    loop->GetInput().Inject(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Escape));
    loop->StepFrame();
    loop->StepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"dispatch escape", "dispatch"}));
}

TEST_F(DriverRunLoopTest, HeadlessTimeIsFramesOnTheVirtualClock) {
    for (int i = 0; i < 30; ++i) {
        loop->StepFrame();
    }
    EXPECT_TRUE(loop->GetEngine().Time().IsVirtual());
    EXPECT_DOUBLE_EQ(loop->Seconds(), 0.5);
    EXPECT_NEAR(loop->GetEngine().Time().PreciseTime(), 0.5, 1e-9);
}

} // namespace
