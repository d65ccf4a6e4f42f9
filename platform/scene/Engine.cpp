/*
 * Drives one frame, and the teardown of the scene, by calling the frame loop and the task
 * scheduler in a fixed order. The longer stepping calls only repeat Step. Shutdown destroys the
 * scene before it stops the remaining tasks, and Step asserts from then on.
 */
#include "platform/scene/Engine.h"

#include "platform/web/WebClient.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

// Objects made by OnDestroy during shutdown are destroyed in further rounds, up to this many.
constexpr int kShutdownRounds = 8;
constexpr double kStepEpsilon = 1e-9;

} // namespace

// The parameter hides the member and is already moved from, hence this->clock. Members are built
// in declaration order, so root and tasks exist before loop takes them.
Engine::Engine(Clock clock)
    : clock(std::move(clock)), tasks(this->clock), root(SceneObject::MakeSceneRoot(*this)),
      loop(*root, tasks) {}

Engine::~Engine() {
    Shutdown();
}

void Engine::Step() {
    assert(!shutDown && "Engine::Step after Shutdown");
    assert(!tasks.InsideTask() && "Engine::Step cannot run from inside a FrameTask");
    loop.GoLive();
    clock.Advance();
    PollWebClient();
    loop.RunStart();
    loop.RunFixedSteps(clock.DeltaTime(), clock.FixedDeltaTime());
    loop.RunUpdate();
    tasks.ResumeWaiting();
    loop.RunLateUpdate();
    loop.RunGUI();
    if (render) {
        render();
    }
    tasks.ResumeEndOfFrame();
    RunEndOfFrameHooks();
    loop.FlushDestroyed();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void Engine::StepSeconds(double seconds) {
    // The end is fixed before the first frame: with frames of 0.25, a request for 0.6 seconds
    // takes three steps and ends at 0.75.
    const double end = clock.PreciseTime() + seconds;
    while (clock.PreciseTime() + kStepEpsilon < end) {
        Step();
    }
}

void Engine::PollWebClient() {
    if (WebClient* web = FindService<WebClient>()) {
        web->Poll();
    }
}

void Engine::SetPaused(bool value) {
    if (paused == value) {
        return;
    }
    paused = value;
    loop.NotifyPause(value);
}

void Engine::Shutdown() {
    if (shutDown) {
        return;
    }
    assert(!tasks.InsideTask() && "Engine::Shutdown cannot run from inside a FrameTask");
    loop.FlushDestroyed();
    for (int round = 0; round < kShutdownRounds && root->ChildCount() > 0; ++round) {
        for (std::size_t i = 0; i < root->ChildCount(); ++i) {
            root->Child(i).Destroy();
        }
        loop.FlushDestroyed();
    }
    tasks.StopAll();
    tasks.Compact();
    shutDown = true;
}

int Engine::AddEndOfFrameHook(std::function<void()> hook) {
    endOfFrameHooks.push_back({nextHookId, false, std::move(hook)});
    return nextHookId++;
}

// Only marks the hook, since a hook may remove itself while it runs; erasing it then would destroy
// the function being called.
void Engine::RemoveEndOfFrameHook(int id) {
    for (auto& hook : endOfFrameHooks) {
        if (hook.id == id) {
            hook.removed = true;
        }
    }
}

void Engine::RunEndOfFrameHooks() {
    // The size is read anew on each pass, so a hook added by another hook still runs in this
    // frame.
    for (std::size_t i = 0; i < endOfFrameHooks.size(); ++i) {
        if (!endOfFrameHooks[i].removed) {
            endOfFrameHooks[i].call();
        }
    }
    std::erase_if(endOfFrameHooks, [](const EndOfFrameHook& hook) { return hook.removed; });
}

void Engine::MissingService(const char* signature) {
    std::fprintf(stderr, "%s: the app gave the engine no such service; Provide it at start-up\n", signature);
    std::abort();
}
