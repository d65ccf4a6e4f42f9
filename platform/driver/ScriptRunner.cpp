#include "platform/driver/ScriptRunner.h"

#include "platform/base/Log.h"
#include "platform/driver/RunLoop.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace {

constexpr double kWaitEpsilon = 1e-9;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool IsCheck(ScriptOp op) {
    return op == ScriptOp::CheckActive || op == ScriptOp::CheckInactive || op == ScriptOp::CheckText;
}

} // namespace

int ScriptRunner::Run(const Script& toRun) {
    script = &toRun;
    const auto& commands = toRun.commands;
    size_t next = 0;
    for (; next < commands.size() && !quit && loop.Running(); ++next) {
        Execute(commands[next]);
    }
    const auto skippedCheck = std::find_if(commands.begin() + long(next), commands.end(),
                                           [](const ScriptCommand& c) { return IsCheck(c.op); });
    if (!quit && skippedCheck != commands.end()) {
        Fail(*skippedCheck, "not run: the app quit before this check");
    }
    const std::string summary = "Script " + toRun.origin + ": " + std::to_string(next) + " of " +
                                std::to_string(commands.size()) + " commands run, " +
                                std::to_string(failures) + " failed";
    if (failures > 0) {
        Log::Error(summary);
    } else {
        Log::Info(summary);
    }
    script = nullptr;
    return failures;
}

bool ScriptRunner::Play(const Script& origin, const ScriptCommand& command) {
    script = &origin;
    Execute(command);
    script = nullptr;
    return !quit && loop.Running();
}

void ScriptRunner::Execute(const ScriptCommand& command) {
    ScriptCommands::Of(command.op).run(*this, command);
}

// ---- The runners of the command table ----

void ScriptRunner::RunTap(ScriptRunner& r, const ScriptCommand& command) {
    Vec2 point;
    if (r.TargetPoint(command, point)) {
        r.Tap(point);
    }
}

void ScriptRunner::RunTapAt(ScriptRunner& r, const ScriptCommand& command) {
    r.Tap(command.from);
}

void ScriptRunner::RunDrag(ScriptRunner& r, const ScriptCommand& command) {
    r.Drag(command);
}

void ScriptRunner::RunScroll(ScriptRunner& r, const ScriptCommand& command) {
    Vec2 point;
    if (r.TargetPoint(command, point)) {
        r.Scroll(point, command.amount);
    }
}

void ScriptRunner::RunKey(ScriptRunner& r, const ScriptCommand& command) {
    r.PressKey(command);
}

void ScriptRunner::RunWaitSeconds(ScriptRunner& r, const ScriptCommand& command) {
    r.WaitSeconds(command.seconds);
}

void ScriptRunner::RunWaitFrames(ScriptRunner& r, const ScriptCommand& command) {
    r.WaitFrames(command.frames);
}

void ScriptRunner::RunResize(ScriptRunner& r, const ScriptCommand& command) {
    r.loop.RequestResize(command.width, command.height);
    r.Frame();
}

void ScriptRunner::RunPauseResume(ScriptRunner& r, const ScriptCommand& command) {
    // As a phone app going to the background and back; it takes effect in the next frame.
    r.loop.GetInput().Inject(
        InputEvent::Of(command.op == ScriptOp::Pause ? InputEventType::Minimised : InputEventType::Restored));
    r.Frame();
}

void ScriptRunner::RunScreenshot(ScriptRunner& r, const ScriptCommand& command) {
    if (Status saved = r.loop.CaptureFrame(command.text); !saved) {
        r.Fail(command, saved.error());
    } else {
        Log::Info("Script: screenshot " + command.text);
    }
}

void ScriptRunner::RunCheckActive(ScriptRunner& r, const ScriptCommand& command) {
    r.Target(command, true);
}

void ScriptRunner::RunCheckInactive(ScriptRunner& r, const ScriptCommand& command) {
    if (SceneObject* object = r.Target(command, false); object && object->ActiveInHierarchy()) {
        r.Fail(command, command.path + " is active");
    }
}

void ScriptRunner::RunCheckText(ScriptRunner& r, const ScriptCommand& command) {
    r.CheckText(command);
}

void ScriptRunner::RunGalleryPick(ScriptRunner& r, const ScriptCommand& command) {
    if (!r.hooks.galleryPick) {
        r.Fail(command, "no gallery to pick from");
    } else if (Status queued = r.hooks.galleryPick(command.text); !queued) {
        r.Fail(command, queued.error());
    }
}

void ScriptRunner::RunAd(ScriptRunner& r, const ScriptCommand& command) {
    if (!r.hooks.adAction) {
        r.Fail(command, "no test ads in this app");
    } else if (Status done = r.hooks.adAction(command.text); !done) {
        r.Fail(command, done.error());
    }
}

void ScriptRunner::RunQuit(ScriptRunner& r, const ScriptCommand&) {
    r.quit = true;
    r.loop.Stop();
}

// ---- Actions ----

void ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
    ++failures;
    Log::Error(script->origin + ":" + std::to_string(command.line) + ": " + message);
}

SceneObject* ScriptRunner::Target(const ScriptCommand& command, bool mustBeActive) {
    SceneObject* object = !command.path.starts_with('@') ? loop.GetEngine().Find(command.path)
                          : hooks.findNamed              ? hooks.findNamed(command.path)
                                                         : nullptr;
    if (!object) {
        Fail(command, "no object " + command.path);
        return nullptr;
    }
    if (mustBeActive && !object->ActiveInHierarchy()) {
        Fail(command, command.path + " is inactive");
        return nullptr;
    }
    return object;
}

bool ScriptRunner::TargetPoint(const ScriptCommand& command, Vec2& point) {
    SceneObject* object = Target(command, true);
    if (!object) {
        return false;
    }
    point = object->Layout().WorldRect().center();
    const DeviceScreen& screen = loop.GetScreen();
    if (!Rect{0, 0, float(screen.Width()), float(screen.Height())}.Contains(point)) {
        Fail(command, command.path + " is off the screen (its centre is at " + std::to_string(int(point.x)) +
                          "," + std::to_string(int(point.y)) + ")");
        return false;
    }
    if (hooks.coveredBy) {
        if (std::optional<std::string> cover = hooks.coveredBy(*object, point)) {
            Fail(command, command.path + " is covered by " + *cover + " at " + std::to_string(int(point.x)) +
                              "," + std::to_string(int(point.y)));
            return false;
        }
    }
    return true;
}

void ScriptRunner::Tap(Vec2 point) {
    Pointer(InputEventType::PointerMove, point);
    Pointer(InputEventType::PointerDown, point);
    Frame();
    Pointer(InputEventType::PointerUp, point);
    Frame();
}

void ScriptRunner::Drag(const ScriptCommand& command) {
    Pointer(InputEventType::PointerMove, command.from);
    Pointer(InputEventType::PointerDown, command.from);
    Frame();
    for (int i = 1; i <= command.frames; ++i) {
        const float t = float(i) / float(command.frames);
        Pointer(InputEventType::PointerMove, command.from + (command.to - command.from) * t);
        Frame();
    }
    Pointer(InputEventType::PointerUp, command.to);
    Frame();
}

void ScriptRunner::Scroll(Vec2 point, float notches) {
    Pointer(InputEventType::PointerMove, point);
    InputEvent wheel = InputEvent::Pointer(InputEventType::Wheel, kScriptPointer, point);
    wheel.wheel = {0, notches};
    loop.GetInput().Inject(wheel);
    Frame();
}

void ScriptRunner::PressKey(const ScriptCommand& command) {
    Input& input = loop.GetInput();
    for (Key held : command.heldKeys) {
        input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, held));
    }
    input.Inject(InputEvent::KeyEvent(InputEventType::KeyDown, command.key));
    Frame();
    input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, command.key));
    for (Key held : command.heldKeys) {
        input.Inject(InputEvent::KeyEvent(InputEventType::KeyUp, held));
    }
    Frame();
}

void ScriptRunner::WaitSeconds(double seconds) {
    const double end = loop.Seconds() + seconds;
    while (loop.Seconds() + kWaitEpsilon < end && Frame()) {
    }
}

void ScriptRunner::WaitFrames(int frames) {
    for (int i = 0; i < frames && Frame(); ++i) {
    }
}

void ScriptRunner::CheckText(const ScriptCommand& command) {
    SceneObject* object = Target(command, true);
    if (!object) {
        return;
    }
    const std::optional<std::string> shown = hooks.readText ? hooks.readText(*object) : std::nullopt;
    if (!shown) {
        Fail(command, command.path + " shows no text, expected " + Quoted(command.text));
    } else if (*shown != command.text) {
        Fail(command, command.path + " shows " + Quoted(*shown) + ", expected " + Quoted(command.text));
    }
}

void ScriptRunner::Pointer(InputEventType type, Vec2 point) {
    loop.GetInput().Inject(InputEvent::Pointer(type, kScriptPointer, point));
}

bool ScriptRunner::Frame() {
    return loop.StepFrame();
}
