#include "platform/driver/ScriptRunner.h"

#include "platform/base/Log.h"
#include "platform/driver/RunLoop.h"
#include "platform/driver/ScriptParser.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Quits the app in the Update of a given frame.
class QuitAt : public Component {
  public:
    explicit QuitAt(std::uint64_t frame) : frame(frame) {}

  protected:
    void Update() override {
        if (GetEngine().Time().FrameCount() == frame) {
            GetEngine().Quit();
        }
    }

  private:
    std::uint64_t frame;
};

// A 100x200 headless screen holding "Screen" (the whole screen) with "Screen/Button" at
// (10, 20) sized 30x40, and an inactive "Screen/Hidden". The dispatch writes down every input event
// with the engine frame it reached.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        RunLoopOptions options;
        options.screen = PixelSize{100, 200};
        auto created = RunLoop::Create(options);
        ASSERT_TRUE(created.ok()) << created.error();
        loop = std::move(created.value());
        Engine& engine = loop->GetEngine();
        SceneObject& screen = engine.CreateObject("Screen");
        screen.Layout().SetRootSize({100, 200});
        screen.Layout().SetAnchorMin({0, 0});
        screen.Layout().SetAnchorMax({1, 1});
        screen.Layout().SetSizeDelta({0, 0});
        SceneObject& button = screen.CreateChild("Button");
        button.Layout().SetAnchorMin({0, 0});
        button.Layout().SetAnchorMax({0, 0});
        button.Layout().SetPivot({0, 0});
        button.Layout().SetAnchoredPosition({10, 20});
        button.Layout().SetSizeDelta({30, 40});
        screen.CreateChild("Hidden").SetActive(false);
        loop->SetDispatch([this](const Input& input) {
            for (const InputEvent& e : input.FrameEvents()) {
                events.push_back({e, loop->GetEngine().Time().FrameCount() + 1});
            }
            if (input.GetKeyDown(Key::Escape)) {
                escapeDownFrames.push_back(loop->GetEngine().Time().FrameCount() + 1);
            }
        });
    }

    int Run(const std::string& text, ScriptHooks hooks = {}) {
        auto script = ScriptParser::Parse(text, "s");
        EXPECT_TRUE(script.ok()) << script.error();
        ScriptRunner runner(*loop, std::move(hooks));
        return script.ok() ? runner.Run(script.value()) : -1;
    }

    std::vector<InputEventType> Types() const {
        std::vector<InputEventType> types;
        for (const auto& e : events) {
            types.push_back(e.event.type);
        }
        return types;
    }

    struct Seen {
        InputEvent event;
        std::uint64_t frame;
    };
    std::vector<Seen> events;
    std::vector<std::uint64_t> escapeDownFrames;
    std::unique_ptr<RunLoop> loop;
};

TEST_F(ScriptRunnerTest, TapPressesOnTheObjectsCentreForOneFrame) {
    EXPECT_EQ(Run("tap Screen/Button\n"), 0);
    using T = InputEventType;
    ASSERT_EQ(Types(), (std::vector<T>{T::PointerMove, T::PointerDown, T::PointerUp}));
    for (const auto& e : events) {
        EXPECT_EQ(e.event.position, (Vec2{25, 40}));
        EXPECT_EQ(e.event.pointerId, ScriptRunner::kScriptPointer);
    }
    EXPECT_EQ(events[1].frame, 1u);
    EXPECT_EQ(events[2].frame, 2u);
}

TEST_F(ScriptRunnerTest, FailedChecksAreLoggedWithTheirLineAndTheRunGoesOn) {
    LogCapture log;
    Log::SetQuiet(true);
    ScriptHooks hooks;
    hooks.readText = [](SceneObject& object) -> std::optional<std::string> {
        return object.Name() == "Button" ? std::optional<std::string>("Cancel") : std::nullopt;
    };
    const int failures = Run("check active Screen/Hidden\n"
                             "tap Screen/Missing\n"
                             "check inactive Screen/Hidden\n"
                             "check text Screen/Button \"OK\"\n"
                             "check text Screen/Button \"Cancel\"\n"
                             "check text Screen \"\"\n"
                             "tap Screen/Hidden\n"
                             "tapxy 5 6\n",
                             hooks);
    Log::SetQuiet(false);
    EXPECT_EQ(failures, 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:1: Screen/Hidden is inactive"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:2: no object Screen/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:4: Screen/Button shows \"Cancel\", expected \"OK\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:6: Screen shows no text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:7: Screen/Hidden is inactive"));
    EXPECT_FALSE(log.Contains("s:3:"));
    EXPECT_FALSE(log.Contains("s:5:"));
    // Only the last line tapped: the failed taps sent nothing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.position, (Vec2{5, 6}));
}

TEST_F(ScriptRunnerTest, PathsStartingWithAnAtSignAreObjectsTheAppNames) {
    ScriptHooks hooks;
    SceneObject* button = loop->GetEngine().Find("Screen/Button");
    hooks.findNamed = [button](const std::string& name) { return name == "@first" ? button : nullptr; };
    EXPECT_EQ(Run("tap @first\ncheck active @first\n", hooks), 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].event.position, (Vec2{25, 40}));

    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_EQ(Run("tap @second\n", hooks), 1);
    EXPECT_EQ(Run("check active @first\n"), 1) << "without the app's names";
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:1: no object @second"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:1: no object @first"));
}

TEST_F(ScriptRunnerTest, WaitsRunFramesOnTheVirtualClock) {
    Engine& engine = loop->GetEngine();
    EXPECT_EQ(Run("wait 1s"), 0);
    EXPECT_EQ(engine.Time().FrameCount(), 60u);
    EXPECT_EQ(Run("wait 5f\nwait 0.5"), 0);
    EXPECT_EQ(engine.Time().FrameCount(), 95u);
    EXPECT_EQ(Run("wait 0"), 0);
    EXPECT_EQ(engine.Time().FrameCount(), 95u);
}

TEST_F(ScriptRunnerTest, WaitingWhilePausedRunsNoEngineFrames) {
    Engine& engine = loop->GetEngine();
    EXPECT_EQ(Run("pause\nwait 1s"), 0);
    EXPECT_TRUE(engine.Paused());
    EXPECT_EQ(engine.Time().FrameCount(), 0u);
    EXPECT_EQ(Run("resume\nwait 2f"), 0);
    EXPECT_FALSE(engine.Paused());
    EXPECT_EQ(engine.Time().FrameCount(), 3u);
}

TEST_F(ScriptRunnerTest, DragScrollAndKeysGoThroughInput) {
    EXPECT_EQ(Run("drag 0 0 10 20 2\nscroll Screen/Button 3\nkey Escape\n"), 0);
    using T = InputEventType;
    ASSERT_EQ(Types(), (std::vector<T>{T::PointerMove, T::PointerDown, T::PointerMove, T::PointerMove,
                                       T::PointerUp, T::PointerMove, T::Wheel, T::KeyDown, T::KeyUp}));
    EXPECT_EQ(events[2].event.position, (Vec2{5, 10}));
    EXPECT_EQ(events[3].event.position, (Vec2{10, 20}));
    EXPECT_EQ(events[4].event.position, (Vec2{10, 20}));
    EXPECT_EQ(events[6].event.position, (Vec2{25, 40}));
    EXPECT_EQ(events[6].event.wheel, (Vec2{0, 3}));
    EXPECT_EQ(escapeDownFrames, (std::vector<std::uint64_t>{events[7].frame}));
    EXPECT_EQ(events[8].frame, events[7].frame + 1);
}

TEST_F(ScriptRunnerTest, ResizeScreenshotAndGalleryPick) {
    const auto dir = std::filesystem::temp_directory_path() / ("am_script_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    std::vector<std::string> picks;
    ScriptHooks hooks;
    hooks.galleryPick = [&](const std::string& path) {
        picks.push_back(path);
        return Status::Ok();
    };
    EXPECT_EQ(Run("resize 50x60\nscreenshot \"" + shot + "\"\ngallery pick face.png\n", hooks), 0);
    EXPECT_EQ(loop->GetScreen().Width(), 50);
    EXPECT_EQ(loop->GetScreen().Height(), 60);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(picks, (std::vector<std::string>{"face.png"}));

    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_EQ(Run("gallery pick face.png\nscreenshot /nonexistent/dir/shot.png\n"), 2);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:1: no gallery"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:2: "));
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptRunnerTest, QuitCommandEndsTheScriptQuietly) {
    EXPECT_EQ(Run("quit\ncheck active Screen/Hidden\n"), 0);
    EXPECT_FALSE(loop->Running());
}

TEST_F(ScriptRunnerTest, AnAppThatQuitsEarlyFailsTheChecksLeft) {
    loop->GetEngine().Find("Screen")->AddComponent<QuitAt>(3);
    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_EQ(Run("wait 10f\ncheck active Screen\ncheck active Screen\n"), 1);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "s:2: not run: the app quit"));
    EXPECT_EQ(loop->GetEngine().Time().FrameCount(), 3u);
}

} // namespace
