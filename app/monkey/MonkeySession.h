#pragma once
// MonkeySession: a seeded random session on the virtual clock. Each step is one UI script command
// chosen from what the scene offers at that moment: a tap on a button or other press handler that is
// on screen and not covered (the widgets' own hit test decides), a drag or fling on a scroll view, a
// wait, a rotation or resize (upright, lying, square), a pause and resume, a gallery pick of a good or
// a damaged picture, the Escape key while the memory game shows, the end of a test ad on screen. The same
// seed gives the same session. After every step the checks (MonkeyChecks) run; the first step that breaks one
// ends the session, which then prints the seed, the step and a UI script replaying the session up to that
// step (also written to "monkey-replay.script" in the data directory). A replay plays such a script with the
// same checks after every command.

#include "app/monkey/MonkeyChecks.h"
#include "platform/base/Random.h"
#include "platform/driver/ScriptCommand.h"
#include "platform/driver/ScriptRunner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Component;
class TestFullScreenAd;
class RunLoop;
class SceneObject;
class UiSystem;

struct MonkeyOptions {
    std::uint32_t seed = 0;
    double seconds = 60;
    // Plays this script instead of choosing at random.
    std::optional<Script> replay;
    // The command line that repeats this run's setting (screen, language ...), for the replay's header.
    std::string setting;
    // The same without the monkey's own options, for watching the replay as a plain script.
    std::string watchSetting;
    // The fault drill: multi-select layers take a fifth part.
    bool fivePartsFault = false;
};

class MonkeySession {
  public:
    static constexpr std::string_view kReplayFile = "monkey-replay.script";
    static constexpr std::string_view kGoodPicture = "monkey-good.png";
    static constexpr std::string_view kDamagedPicture = "monkey-damaged.png";

    MonkeySession(RunLoop& loop, UiSystem& ui, ScriptHooks hooks, MonkeyOptions options);

    // The exit status: 0 when every step kept every promise, 1 otherwise.
    int Run();

  private:
    // A place the monkey can reach: a handler's component and the screen point it takes.
    struct Reach {
        Component* component = nullptr;
        Vec2 point;
        Rect visible;
    };

    bool WritePictures();
    std::optional<ScriptCommand> NextCommand();
    ScriptCommand ChooseCommand();
    std::vector<Reach> Reachable(unsigned kinds) const;
    bool Reaches(Component& component, Vec2 point, unsigned kinds) const;
    ScriptCommand Tap();
    ScriptCommand Drag();
    ScriptCommand Resize();
    ScriptCommand Pick();
    bool MemoryGameShows() const;
    const TestFullScreenAd* AdOnScreen() const;
    ScriptCommand EndAd(const TestFullScreenAd& ad);
    void ApplyFault();
    bool Step(const ScriptCommand& command);
    void Report(const std::vector<std::string>& failures);
    std::string ReplayText() const;

    RunLoop& loop;
    UiSystem& ui;
    ScriptRunner runner;
    MonkeyOptions options;
    Random random;
    MonkeyChecks checks;
    // The session so far, as a script; commands chosen but not played yet (a pause's resume).
    Script played;
    std::vector<ScriptCommand> pending;
    std::size_t replayNext = 0;
    int width = 0, height = 0;
    std::string goodPicture, damagedPicture;
    bool faultApplied = false;
    bool failed = false;
};
