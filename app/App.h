#pragma once
// App: the program as the command line asked for it. It opens the services (data directory, locked
// for this instance and swept of interrupted writes, with the log file, preferences, resources, fonts, random
// numbers, platform answers, the gallery), makes the run loop, wires the widget layer into it, assembles the
// scene and runs the mode: the window, headless, a UI script or a screenshot (headless or in a window). Every
// mode ends with the loop's normal shutdown.

#include "ads/BannerSettings.h"
#include "app/AppCommandLine.h"
#include "app/NativeServices.h"
#include "app/TestAdNetworks.h"
#include "platform/base/Random.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/driver/RunLoop.h"
#include "platform/driver/ScriptCommand.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/DataDirectoryLock.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#ifdef __EMSCRIPTEN__
#include "platform/native/web/WebNetworkProbe.h"
#include "platform/net/FetchWebClient.h"
#else
#include "platform/net/CurlWebClient.h"
#include "platform/net/DesktopNetworkProbe.h"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FontLibrary;
class UiSystem;

class App {
  public:
    static constexpr std::string_view LogFileName = "avatar-maker.log";
    static constexpr int kFailed = 1;
    // A window screenshot waits at most this many frames for the window to take the asked size.
    static constexpr int kWindowSettleFrames = 120;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The exit status: 0 done, 1 a failed check or start, 2 a script that cannot be read.
    int Run();
    // In a page with a window Run returns while the browser runs the app's frames: the app must stay.
    bool RunsInBrowser() const { return loop && loop->InBrowser(); }

  private:
    bool OpenServices();
    void TellStartFailure(const std::string& message);
    bool OpenResources();
    bool OpenFonts();
#ifdef AM_REMOTE_RESOURCE_LISTING
    void AttachRemoteResources(Engine& engine);
#endif
    void ProvideServices(Engine& engine);
    void WireInterface(RunLoop& loop);
    void ApplyScreen(int width, int height, float dpi);
    void QueueDroppedFiles(const Input& input);
    // The scene: built once, laid out again on every screen change.
    void AssembleScene(Engine& engine);
    void LayoutScene();
    int RunMode(RunLoop& loop);
    int RunScript(RunLoop& loop);
    int RunMonkey(RunLoop& loop);
    ScriptHooks HooksFor(RunLoop& loop);
    std::string MonkeySetting() const;
    int RunScreenshot(RunLoop& loop);
    Status AwaitScreenSize(RunLoop& loop);
    Status QueueScriptPick(const std::string& path);
    RunLoopOptions LoopOptions() const;

    AppOptions options;
    const AppConfig& config = options.config;
    std::optional<Script> script;
    std::optional<DataDirectory> data;
    // Held from the opening of the data directory until everything that writes in it is gone.
    std::unique_ptr<DataDirectoryLock> dataLock;
    std::unique_ptr<PreferenceStore> preferences;
    std::optional<ResourceStore> resources;
    std::unique_ptr<FontLibrary> fonts;
    std::uint32_t seed = 0;
    std::unique_ptr<Random> random;
    std::unique_ptr<PlatformInfo> platform;
    std::string galleryDirectory;
    std::unique_ptr<NativeServices> nativeServices;
    std::unique_ptr<TestAdNetworks> adNetworks;
    // Downloads; libcurl opens at the first one (without it they fail and the app runs offline).
#ifdef __EMSCRIPTEN__
    std::unique_ptr<FetchWebClient> web;
    WebNetworkProbe networkProbe;
#else
    std::unique_ptr<CurlWebClient> web;
    DesktopNetworkProbe networkProbe;
#endif
    BannerSettings bannerSettings;
    SceneObject* sceneRoot = nullptr;
    // ~App shuts the loop's scene down first, while the widgets and the services above exist, then
    // frees the widgets, then the loop with the engine and device they use.
    std::unique_ptr<RunLoop> loop;
    std::unique_ptr<UiSystem> ui;
};
