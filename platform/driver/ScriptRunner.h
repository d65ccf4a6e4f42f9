#pragma once
// ScriptRunner: plays a parsed UI script against the running app, between frames of a RunLoop; each
// command's runner is named in the command table (ScriptCommands).
// Taps, drags, scrolls and keys go in through Input as the user's would, so they reach the
// interface through the same dispatch; waits run frames. A failed check (a missing or inactive
// object, a wrong text, a screenshot that cannot be written ...) is logged as an error with the
// script's line and counted; the run goes on to the end, a quit command, or the app quitting.

#include "platform/base/Geometry.h"
#include "platform/base/Result.h"
#include "platform/driver/ScriptCommand.h"
#include "platform/input/InputEvent.h"

#include <functional>
#include <optional>
#include <string>

class RunLoop;
class SceneObject;

// What the script reaches through the app rather than the engine.
struct ScriptHooks {
    // The text an object shows (its label), or none when it shows no text.
    std::function<std::optional<std::string>(SceneObject&)> readText;
    // Queues a picture for the next gallery pick.
    std::function<Status(const std::string& path)> galleryPick;
    // Acts on the test ad on screen ("complete", "skip", "close", "tap").
    std::function<Status(const std::string& action)> adAction;
    // An object the app names for scripts, for a path that starts with "@"; null when it names none.
    std::function<SceneObject*(const std::string& name)> findNamed;
    // What lies over an object at a screen point so that a tap there would not reach it (named for
    // the log), or none when the tap reaches it. Set, a tap or scroll on a covered object fails.
    std::function<std::optional<std::string>(SceneObject& target, Vec2 point)> coveredBy;
};

class ScriptRunner {
  public:
    // Scripted pointer events use the mouse pointer, as a desktop user would.
    static constexpr int kScriptPointer = 0;

    ScriptRunner(RunLoop& loop, ScriptHooks hooks) : loop(loop), hooks(std::move(hooks)) {}

    // Runs the script; returns the number of failures (0: every check passed).
    int Run(const Script& script);
    int Failures() const { return failures; }
    // Plays one command of `origin`, for a driver that chooses its commands as it goes; false once
    // the run is over (a quit command, or the app quitting).
    bool Play(const Script& origin, const ScriptCommand& command);

  private:
    friend std::span<const ScriptCommandSpec> ScriptCommands::All();

    // How each command plays (the runners of the command table).
    static void RunTap(ScriptRunner& r, const ScriptCommand& command);
    static void RunTapAt(ScriptRunner& r, const ScriptCommand& command);
    static void RunDrag(ScriptRunner& r, const ScriptCommand& command);
    static void RunScroll(ScriptRunner& r, const ScriptCommand& command);
    static void RunKey(ScriptRunner& r, const ScriptCommand& command);
    static void RunWaitSeconds(ScriptRunner& r, const ScriptCommand& command);
    static void RunWaitFrames(ScriptRunner& r, const ScriptCommand& command);
    static void RunResize(ScriptRunner& r, const ScriptCommand& command);
    static void RunPauseResume(ScriptRunner& r, const ScriptCommand& command);
    static void RunScreenshot(ScriptRunner& r, const ScriptCommand& command);
    static void RunCheckActive(ScriptRunner& r, const ScriptCommand& command);
    static void RunCheckInactive(ScriptRunner& r, const ScriptCommand& command);
    static void RunCheckText(ScriptRunner& r, const ScriptCommand& command);
    static void RunGalleryPick(ScriptRunner& r, const ScriptCommand& command);
    static void RunAd(ScriptRunner& r, const ScriptCommand& command);
    static void RunQuit(ScriptRunner& r, const ScriptCommand& command);

    void Execute(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& message);
    // The object at a path, failing the command when it is missing or (when it must be) inactive.
    SceneObject* Target(const ScriptCommand& command, bool mustBeActive);
    bool TargetPoint(const ScriptCommand& command, Vec2& point);
    void Tap(Vec2 point);
    void Drag(const ScriptCommand& command);
    void Scroll(Vec2 point, float notches);
    void PressKey(const ScriptCommand& command);
    void WaitSeconds(double seconds);
    void WaitFrames(int frames);
    void CheckText(const ScriptCommand& command);
    void Pointer(InputEventType type, Vec2 point);
    bool Frame();

    RunLoop& loop;
    ScriptHooks hooks;
    const Script* script = nullptr;
    int failures = 0;
    bool quit = false;
};
