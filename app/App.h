#pragma once
// App: the program as the command line asked for it. It opens the services (data directory with
// the log file, preferences, resources, random numbers, platform answers), makes the run loop,
// assembles the scene and runs the mode: the window, headless, a UI script or a screenshot.
// Every mode ends with the loop's normal shutdown.

#include "app/NativeServices.h"
#include "platform/DataDirectory.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/ResourceStore.h"
#include "platform/driver/AppConfig.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/driver/RunLoop.h"
#include "platform/driver/ScriptCommand.h"

#include <memory>
#include <optional>
#include <string>

class App {
  public:
    static constexpr std::string_view LogFileName = "avatar-maker.log";
    static constexpr int kFailed = 1;

    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The exit status: 0 done, 1 a failed check or start, 2 a script that cannot be read.
    int Run();

  private:
    bool OpenServices();
    bool OpenResources();
    void ProvideServices(Engine& engine);
    void AssembleScene(RunLoop& loop);
    int RunMode(RunLoop& loop);
    int RunScript(RunLoop& loop);
    int RunScreenshot(RunLoop& loop);
    RunLoopOptions LoopOptions() const;

    AppConfig config;
    std::optional<Script> script;
    std::optional<DataDirectory> data;
    std::unique_ptr<PreferenceStore> preferences;
    std::optional<ResourceStore> resources;
    std::unique_ptr<Random> random;
    std::unique_ptr<PlatformInfo> platform;
    std::string galleryDirectory;
    std::unique_ptr<NativeServices> nativeServices;
    SceneObject* sceneRoot = nullptr;
    // Last: shut down and destroyed first, while the services above still exist.
    std::unique_ptr<RunLoop> loop;
};
