#include "app/monkey/MonkeySession.h"

#include "avatar/Layers.h"
#include "editor_ui/TableCell.h"
#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/base/Log.h"
#include "platform/driver/RunLoop.h"
#include "platform/driver/ScriptWriter.h"
#include "platform/files/DataDirectory.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiSystem.h"
#include "unlock/MemoryGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>

namespace {

constexpr std::size_t kFaultSelectionLimit = Layer::kMaxSelected + 1;
constexpr int kPictureSide = 48;

// How often each kind of step comes, out of the sum.
constexpr int kTapWeight = 60;
constexpr int kDragWeight = 12;
constexpr int kWaitWeight = 10;
constexpr int kResizeWeight = 3;
constexpr int kPauseWeight = 3;
constexpr int kPickWeight = 4;
constexpr int kEscapeWeight = 8;
constexpr int kAdWeight = 80;

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The nearest handler of those kinds on the object or above it, as the event system finds it.
Component* NearestHandler(SceneObject* from, unsigned kinds) {
    for (SceneObject* object = from; object; object = object->Parent()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            const auto* handler = dynamic_cast<const PointerHandler*>(&component);
            if (handler && component.IsActiveAndEnabled() && (handler->PointerKinds() & kinds) != 0) {
                return &component;
            }
        }
    }
    return nullptr;
}

bool InGridCell(const SceneObject& object) {
    for (const SceneObject* up = &object; up; up = up->Parent()) {
        if (up->GetComponent<TableCell>()) {
            return true;
        }
    }
    return false;
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* up = object.Parent(); up && up->Parent(); up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

ScriptCommand Command(ScriptOp op) {
    ScriptCommand command;
    command.op = op;
    return command;
}

ScriptCommand Wait(double seconds) {
    ScriptCommand command = Command(ScriptOp::WaitSeconds);
    command.seconds = std::round(seconds * 100) / 100;
    return command;
}

// Points go into the script with two decimals; the session plays them as the replay will read them.
Vec2 Rounded(Vec2 point) {
    return {std::round(point.x * 100) / 100, std::round(point.y * 100) / 100};
}

} // namespace

MonkeySession::MonkeySession(RunLoop& loop, UiSystem& ui, ScriptHooks hooks, MonkeyOptions options)
    : loop(loop), ui(ui), runner(loop, std::move(hooks)), options(std::move(options)),
      random(this->options.seed), checks(loop.GetEngine()) {
    played.origin = "monkey";
    width = loop.GetScreen().Width();
    height = loop.GetScreen().Height();
}

int MonkeySession::Run() {
    if (!WritePictures()) {
        return 1;
    }
    const double start = loop.Seconds();
    Log::Info("Monkey: seed " + std::to_string(options.seed) +
              (options.replay ? ", replaying " + options.replay->origin
                              : ", " + std::to_string(int(options.seconds)) + " virtual seconds"));
    while (options.replay || loop.Seconds() - start < options.seconds) {
        std::optional<ScriptCommand> command = NextCommand();
        if (!command) {
            break;
        }
        if (!Step(*command)) {
            return failed ? 1 : 0;
        }
    }
    Log::Info("Monkey: seed " + std::to_string(options.seed) + ", " + std::to_string(played.commands.size()) +
              " steps in " + std::to_string(int(loop.Seconds() - start)) +
              " virtual seconds, every check passed");
    return 0;
}

// The pictures the gallery picks: a small good PNG and a file that only starts like one.
bool MonkeySession::WritePictures() {
    DataDirectory& data = loop.GetEngine().Data();
    Texture picture(kPictureSide, kPictureSide);
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            picture.SetPixel(x, y, RgbaColor{float(x) / kPictureSide, float(y) / kPictureSide, 0.5f, 1});
        }
    }
    auto png = ImageCodec::EncodePng(picture);
    std::vector<std::uint8_t> damaged = png ? *png : std::vector<std::uint8_t>{};
    damaged.resize(std::min<std::size_t>(damaged.size(), 40));
    auto good = data.Join(kGoodPicture);
    auto bad = data.Join(kDamagedPicture);
    if (!png || !good || !bad || !data.WriteAllBytes(kGoodPicture, *png) ||
        !data.WriteAllBytes(kDamagedPicture, damaged)) {
        Log::Error("Monkey: cannot write the pictures for the gallery into " + data.Root());
        return false;
    }
    goodPicture = *good;
    damagedPicture = *bad;
    return true;
}

std::optional<ScriptCommand> MonkeySession::NextCommand() {
    if (options.replay) {
        if (replayNext >= options.replay->commands.size()) {
            return std::nullopt;
        }
        ScriptCommand command = options.replay->commands[replayNext++];
        // The pictures are this run's own, wherever the recorded session kept its copies.
        if (command.op == ScriptOp::GalleryPick) {
            const std::string name = std::filesystem::path(command.text).filename().string();
            if (name == kGoodPicture || name == kDamagedPicture) {
                command.text = name == kGoodPicture ? goodPicture : damagedPicture;
            }
        }
        return command;
    }
    if (!pending.empty()) {
        ScriptCommand command = pending.front();
        pending.erase(pending.begin());
        return command;
    }
    return ChooseCommand();
}

ScriptCommand MonkeySession::ChooseCommand() {
    const int escape = MemoryGameShows() ? kEscapeWeight : 0;
    const TestFullScreenAd* ad = AdOnScreen();
    const int adWeight = ad ? kAdWeight : 0;
    int draw = random.Range(0, kTapWeight + kDragWeight + kWaitWeight + kResizeWeight + kPauseWeight +
                                   kPickWeight + escape + adWeight);
    if ((draw -= kTapWeight) < 0) {
        return Tap();
    }
    if ((draw -= kDragWeight) < 0) {
        return Drag();
    }
    if ((draw -= kWaitWeight) < 0) {
        return Wait(random.Range(0.1f, 3.f));
    }
    if ((draw -= kResizeWeight) < 0) {
        return Resize();
    }
    if ((draw -= kPauseWeight) < 0) {
        pending.push_back(Wait(random.Range(0.2f, 2.f)));
        pending.push_back(Command(ScriptOp::Resume));
        return Command(ScriptOp::Pause);
    }
    if ((draw -= kPickWeight) < 0) {
        return Pick();
    }
    if ((draw -= adWeight) < 0) {
        return EndAd(*ad);
    }
    ScriptCommand key = Command(ScriptOp::PressKey);
    key.key = Key::Escape;
    return key;
}

std::vector<MonkeySession::Reach> MonkeySession::Reachable(unsigned kinds) const {
    std::vector<Reach> reachable;
    const Rect screen{0, 0, float(loop.GetScreen().Width()), float(loop.GetScreen().Height())};
    for (Component* component : loop.GetEngine().Root().GetComponentsInChildren<Component>()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(component);
        if (!handler || !component->IsActiveAndEnabled() || (handler->PointerKinds() & kinds) == 0) {
            continue;
        }
        const Rect visible = Intersect(component->Object().Layout().WorldRect(), screen);
        if (visible.width < 1 || visible.height < 1) {
            continue;
        }
        const Vec2 point = Rounded(visible.center());
        if (Reaches(*component, point, kinds)) {
            reachable.push_back({component, point, visible});
        }
    }
    return reachable;
}

bool MonkeySession::Reaches(Component& component, Vec2 point, unsigned kinds) const {
    return NearestHandler(ui.HitTest(point), kinds) == &component;
}

ScriptCommand MonkeySession::Tap() {
    const std::vector<Reach> reachable = Reachable(PointerHandler::kPress);
    if (reachable.empty()) {
        return Wait(0.5);
    }
    // Half the taps go to the part grid, the app's main surface, where the selection rules live.
    std::vector<Reach> cells;
    std::copy_if(reachable.begin(), reachable.end(), std::back_inserter(cells),
                 [](const Reach& reach) { return InGridCell(reach.component->Object()); });
    const std::vector<Reach>& from = !cells.empty() && random.Range(0, 2) == 0 ? cells : reachable;
    const Reach& reach = from[std::size_t(random.Range(0, int(from.size())))];
    ScriptCommand tap = Command(ScriptOp::TapAt);
    tap.from = reach.point;
    tap.path = PathOf(reach.component->Object()); // for the replay's comment
    return tap;
}

// A slow drag or a quick fling across a scroll view (or any other handler that takes drags).
ScriptCommand MonkeySession::Drag() {
    const std::vector<Reach> reachable = Reachable(PointerHandler::kDrag);
    if (reachable.empty()) {
        return Tap();
    }
    const Reach& reach = reachable[std::size_t(random.Range(0, int(reachable.size())))];
    ScriptCommand drag = Command(ScriptOp::Drag);
    drag.path = PathOf(reach.component->Object());
    drag.from = reach.point;
    const float dy = random.Range(-1.f, 1.f) * reach.visible.height;
    const float dx = random.Range(-1.f, 1.f) * reach.visible.width;
    const float right = float(loop.GetScreen().Width() - 1), top = float(loop.GetScreen().Height() - 1);
    drag.to = Rounded({std::clamp(drag.from.x + dx, 0.f, right), std::clamp(drag.from.y + dy, 0.f, top)});
    const bool fling = random.Range(0, 2) == 0;
    drag.frames = fling ? random.Range(2, 5) : random.Range(8, 25);
    return drag;
}

// Upright, lying or square, from the size the session started with.
ScriptCommand MonkeySession::Resize() {
    const int side = std::min(width, height), other = std::max(width, height);
    const PixelSize sizes[] = {{side, other}, {other, side}, {side, side}};
    const PixelSize now{loop.GetScreen().Width(), loop.GetScreen().Height()};
    PixelSize chosen = sizes[random.Range(0, 3)];
    if (chosen == now) {
        chosen = chosen == sizes[0] ? sizes[1] : sizes[0];
    }
    ScriptCommand resize = Command(ScriptOp::Resize);
    resize.width = chosen.width;
    resize.height = chosen.height;
    return resize;
}

ScriptCommand MonkeySession::Pick() {
    ScriptCommand pick = Command(ScriptOp::GalleryPick);
    pick.text = random.Range(0, 3) == 0 ? damagedPicture : goodPicture;
    return pick;
}

const TestFullScreenAd* MonkeySession::AdOnScreen() const {
    const auto* screen = loop.GetEngine().Root().GetComponentInChildren<TestAdScreen>();
    return screen ? screen->Current() : nullptr;
}

// Whatever the ad on screen allows: run to its end, be tapped, skipped or closed.
ScriptCommand MonkeySession::EndAd(const TestFullScreenAd& ad) {
    std::vector<std::string> actions = {"complete", "tap"};
    if (ad.CanSkip()) {
        actions.push_back("skip");
    }
    if (ad.CanClose()) {
        actions.push_back("close");
    }
    ScriptCommand command = Command(ScriptOp::Ad);
    command.text = actions[std::size_t(random.Range(0, int(actions.size())))];
    return command;
}

bool MonkeySession::MemoryGameShows() const {
    const auto* game = loop.GetEngine().Root().GetComponentInChildren<MemoryGameController>();
    return game && game->IsActiveAndEnabled();
}

void MonkeySession::ApplyFault() {
    Layers* layers = loop.GetEngine().Root().GetComponentInChildren<Layers>(true);
    if (faultApplied || !options.fivePartsFault || !layers || !layers->IsLoaded()) {
        return;
    }
    for (const auto& layer : layers->layersDictionary()) {
        if (layer->isMultiselect()) {
            layer->SetSelectionLimitForDrill(kFaultSelectionLimit);
        }
    }
    faultApplied = true;
    Log::Warning("Monkey: fault drill: multi-select layers take " + std::to_string(kFaultSelectionLimit) +
                 " parts");
}

bool MonkeySession::Step(const ScriptCommand& chosen) {
    ApplyFault();
    ScriptCommand command = chosen;
    command.line = int(played.commands.size()) + 1;
    played.commands.push_back(command);
    checks.BeginStep();
    const bool running = runner.Play(played, command);
    std::vector<std::string> failures = checks.EndStep(loop.Seconds());
    if (!failures.empty()) {
        failed = true;
        Report(failures);
        return false;
    }
    if (!running) {
        Log::Info("Monkey: the app quit at step " + std::to_string(command.line));
    }
    return running;
}

void MonkeySession::Report(const std::vector<std::string>& failures) {
    const std::string step = std::to_string(played.commands.size());
    for (const std::string& failure : failures) {
        Log::Error("Monkey: seed " + std::to_string(options.seed) + ", step " + step + ": " + failure);
    }
    const std::string script = ReplayText();
    std::fputs(script.c_str(), stdout);
    std::fflush(stdout);
    DataDirectory& data = loop.GetEngine().Data();
    if (Status written = data.WriteAllText(kReplayFile, script); !written) {
        Log::Error("Monkey: the replay script could not be written: " + written.error());
    } else if (auto path = data.Join(kReplayFile)) {
        Log::Error("Monkey: the replay script of steps 1 to " + step + " is in " + *path);
    }
}

std::string MonkeySession::ReplayText() const {
    std::string text = "# A monkey session, seed " + std::to_string(options.seed) + ", up to step " +
                       std::to_string(played.commands.size()) + ", where a check failed.\n" +
                       "# The same checks after every step: avatar-maker monkey --replay THIS_FILE " +
                       options.setting + "\n# To watch it: avatar-maker --headless --script THIS_FILE " +
                       options.watchSetting + "\n";
    for (const ScriptCommand& command : played.commands) {
        text += ScriptWriter::Line(command) + "  # step " + std::to_string(command.line);
        if (!command.path.empty() && (command.op == ScriptOp::TapAt || command.op == ScriptOp::Drag)) {
            text += ": " + command.path;
        }
        text += "\n";
    }
    return text;
}
