#pragma once
// Engine: owns the scene (under an unnamed root object), its frame loop, the frame clock and the
// task scheduler, and lends components the services the app gives it.
//
// One frame, Step():
//    1. the clock advances (on the first Step the assembled scene wakes first: Awake and OnEnable
//       for every active component, by execution order, then hierarchy order)
//    2. the web client, if any, moves its transfers on
//    3. Start for components not started yet (also those enabled by another Start)
//    4. FixedUpdate for each fixed step due (frame time accumulated; at most 8 steps a frame)
//    5. Update
//    6. tasks whose wait is over: next frame, frames, seconds, downloads; delayed calls
//    7. LateUpdate
//    8. OnGUI
//    9. the render callback: the front end draws the frame
//   10. tasks waiting for the end of the frame (the frame is drawn: they may read its pixels)
//   11. end-of-frame hooks (say the preference store saving what changed)
//   12. destroyed objects: OnDisable and OnDestroy over their trees, then freed
// Once the scene is live, Awake and OnEnable run as components come: when added to, cloned into
// or activated in the active hierarchy. Before the first Step, building the scene runs no hooks,
// so the app can wire references between components first.
//
// Everything runs on the frame loop's thread.

#include "platform/scene/Clock.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTask.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TaskScheduler.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DataDirectory;
class PreferenceStore;
class Random;
class ResourceStore;
class Screen;
class WebClient;

class Engine {
  public:
    explicit Engine(Clock clock = Clock::Virtual());
    // Shuts down if the app did not.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The scene root: unnamed, always active; its children are the top-level objects.
    SceneObject& Root() { return *root; }
    SceneObject& CreateObject(std::string name) { return root->CreateChild(std::move(name)); }
    SceneObject* Find(std::string_view path) const { return root->Find(path); }

    Clock& Time() { return clock; }
    const Clock& Time() const { return clock; }
    TaskScheduler& Tasks() { return tasks; }
    // Engine internals: SceneObject and Component report their changes to it.
    FrameLoop& Loop() { return loop; }

    // Wakes the assembled scene; the first Step does it when the app has not.
    void StartScene() { loop.GoLive(); }
    bool SceneStarted() const { return loop.Live(); }
    // Runs one frame (order above).
    void Step();
    void StepFrames(int frames);
    // Steps until the frame clock has moved on by at least `seconds`.
    void StepSeconds(double seconds);

    // A task that belongs to no component: it runs until it ends or the engine shuts down.
    TaskId StartTask(FrameTask task) { return tasks.Start(std::move(task), nullptr); }

    // Calls OnApplicationPause(paused) on every enabled component when the state changes.
    void SetPaused(bool paused);
    bool Paused() const { return paused; }

    // Headless runs on a virtual clock race no one: work handed to another thread is waited for in
    // the frame that looks for it, so that a run gives the same frames however loaded the machine is.
    // Off by default, as on a device, where the frame thread never waits.
    void SetSettlesBackgroundWork(bool settles) { settlesBackgroundWork = settles; }
    bool SettlesBackgroundWork() const { return settlesBackgroundWork; }
    // Asks the front end to end the run after this frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Destroys the whole scene (OnDisable, then OnDestroy, per top-level object, so components can
    // save on the way out) and stops every task. Services must still be alive.
    void Shutdown();
    bool IsShutDown() const { return shutDown; }

    // Called once per frame after OnGUI and before the end-of-frame waits.
    void SetRenderCallback(std::function<void()> callback) { render = std::move(callback); }
    // Called at the end of every frame, in the order added. Returns an id for removal.
    int AddEndOfFrameHook(std::function<void()> hook);
    void RemoveEndOfFrameHook(int id);

    // Services, given by the app at start-up and not owned: they must outlive Shutdown. Adding a
    // kind takes a forward declaration and a named getter over Service<T>(); the app hands it
    // over with Provide(&service). A missing service is a set-up mistake: it stops the app.
    template <class T> void Provide(T* service);
    template <class T> T* FindService() const;
    template <class T> T& Service() const;

    void SetResources(ResourceStore* store) { Provide(store); }
    ResourceStore& Resources() const { return Service<ResourceStore>(); }
    void SetPreferences(PreferenceStore* store) { Provide(store); }
    PreferenceStore& Preferences() const { return Service<PreferenceStore>(); }
    void SetDataDirectory(DataDirectory* directory) { Provide(directory); }
    DataDirectory& Data() const { return Service<DataDirectory>(); }
    void SetRandom(Random* random) { Provide(random); }
    Random& GetRandom() const { return Service<Random>(); }
    void SetWebClient(WebClient* client) { Provide(client); }
    WebClient& Web() const { return Service<WebClient>(); }
    void SetScreen(Screen* screen) { Provide(screen); }
    Screen& GetScreen() const { return Service<Screen>(); }

  private:
    struct EndOfFrameHook {
        int id;
        bool removed;
        std::function<void()> call;
    };
    template <class T> static constexpr char serviceKey = 0;
    [[noreturn]] static void MissingService(const char* signature);
    void RunEndOfFrameHooks();
    void PollWebClient();

    Clock clock;
    TaskScheduler tasks;
    std::unique_ptr<SceneObject> root;
    FrameLoop loop;
    std::function<void()> render;
    // A deque keeps a running hook in place while other hooks are added.
    std::deque<EndOfFrameHook> endOfFrameHooks;
    int nextHookId = 1;
    bool paused = false;
    bool settlesBackgroundWork = false;
    bool quitRequested = false;
    bool shutDown = false;
    std::vector<std::pair<const void*, void*>> services;
};

template <class T> void Engine::Provide(T* service) {
    const void* key = &serviceKey<T>;
    for (auto& [k, pointer] : services) {
        if (k == key) {
            pointer = service;
            return;
        }
    }
    services.emplace_back(key, service);
}

template <class T> T* Engine::FindService() const {
    const void* key = &serviceKey<T>;
    for (const auto& [k, pointer] : services) {
        if (k == key) {
            return static_cast<T*>(pointer);
        }
    }
    return nullptr;
}

template <class T> T& Engine::Service() const {
    T* service = FindService<T>();
    if (!service) {
        MissingService(__PRETTY_FUNCTION__);
    }
    return *service;
}
