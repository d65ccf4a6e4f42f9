#include "platform/driver/ScriptRunner.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/driver/RunLoop.h"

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

void ScriptRunner::Execute(const ScriptCommand& command) {
    Vec2 point;
    switch (command.op) {
    case ScriptOp::Tap:
        if (TargetPoint(command, point)) {
            Tap(point);
        }
        break;
    case ScriptOp::TapAt:
        Tap(command.from);
        break;
    case ScriptOp::Drag:
        Drag(command);
        break;
    case ScriptOp::Scroll:
        if (TargetPoint(command, point)) {
            Scroll(point, command.amount);
        }
        break;
    case ScriptOp::PressKey:
        PressKey(command);
        break;
    case ScriptOp::WaitSeconds:
        WaitSeconds(command.seconds);
        break;
    case ScriptOp::WaitFrames:
        WaitFrames(command.frames);
        break;
    case ScriptOp::Resize:
        loop.RequestResize(command.width, command.height);
        Frame();
        break;
    case ScriptOp::Pause:
    case ScriptOp::Resume:
        // As a phone app going to the background and back; it takes effect in the next frame.
        loop.GetInput().Inject(InputEvent::Of(command.op == ScriptOp::Pause ? InputEventType::Minimised
                                                                            : InputEventType::Restored));
        Frame();
        break;
    case ScriptOp::Screenshot:
        if (Status saved = loop.CaptureFrame(command.text); !saved) {
            Fail(command, saved.error());
        } else {
            Log::Info("Script: screenshot " + command.text);
        }
        break;
    case ScriptOp::CheckActive:
        Target(command, true);
        break;
    case ScriptOp::CheckInactive:
        if (SceneObject* object = Target(command, false); object && object->ActiveInHierarchy()) {
            Fail(command, command.path + " is active");
        }
        break;
    case ScriptOp::CheckText:
        CheckText(command);
        break;
    case ScriptOp::GalleryPick:
        if (!hooks.galleryPick) {
            Fail(command, "no gallery to pick from");
        } else if (Status queued = hooks.galleryPick(command.text); !queued) {
            Fail(command, queued.error());
        }
        break;
    case ScriptOp::Ad:
        if (!hooks.adAction) {
            Fail(command, "no test ads in this app");
        } else if (Status done = hooks.adAction(command.text); !done) {
            Fail(command, done.error());
        }
        break;
    case ScriptOp::Quit:
        quit = true;
        loop.Stop();
        break;
    }
}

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
    loop.GetInput().Inject(InputEvent::KeyEvent(InputEventType::KeyDown, command.key));
    Frame();
    loop.GetInput().Inject(InputEvent::KeyEvent(InputEventType::KeyUp, command.key));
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
