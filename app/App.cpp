#include "app/App.h"

#include "app/ExportCommand.h"
#include "app/ShowcaseDrawer.h"
#include "app/ShowcaseScene.h"
#include "localisation/Local.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/driver/CommandLine.h"
#include "platform/driver/ScriptParser.h"
#include "platform/driver/ScriptRunner.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef AM_DEFAULT_RESOURCES
#define AM_DEFAULT_RESOURCES ""
#endif

namespace {

constexpr DrawColor kClearColor{0, 0, 0, 1};

// The built-in resources: the build's folder, else a "resources" folder beside the program.
std::vector<std::filesystem::path> BuiltInResourceFolders() {
    std::vector<std::filesystem::path> folders;
    if (std::string_view(AM_DEFAULT_RESOURCES).size() > 0) {
        folders.emplace_back(AM_DEFAULT_RESOURCES);
    }
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(program.parent_path() / "resources");
    }
    return folders;
}

std::uint32_t TimeSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

App::App(AppConfig config) : config(std::move(config)) {}

App::~App() {
    loop.reset(); // shuts down while the services still exist
    Log::AttachFile("");
}

int App::Run() {
    if (config.script) {
        auto parsed = ScriptParser::ParseFile(*config.script);
        if (!parsed) {
            Log::Error(parsed.error());
            return CommandLine::kUsageError;
        }
        script = std::move(parsed.value());
    }
    if (!OpenServices()) {
        return kFailed;
    }
    auto created = RunLoop::Create(LoopOptions());
    if (!created) {
        Log::Error("Cannot start: " + created.error());
        return kFailed;
    }
    loop = std::move(created.value());
    ProvideServices(loop->GetEngine());
    AssembleScene(*loop);
    const int status = RunMode(*loop);
    loop->Finish();
    return status;
}

bool App::OpenServices() {
    auto opened = DataDirectory::Open(config.dataDir.value_or(Paths::CurrentDataDirectory()));
    if (!opened) {
        Log::Error("Cannot open the data directory: " + opened.error());
        return false;
    }
    data = std::move(opened.value());
    if (auto logFile = data->Join(LogFileName)) {
        Log::AttachFile(logFile.value());
    }
    Log::Info("Data directory " + data->Root());
    preferences = std::make_unique<PreferenceStore>(*data);
    const std::uint32_t seed = config.seed.value_or(TimeSeed());
    Log::Info("Random seed " + std::to_string(seed));
    random = std::make_unique<Random>(seed);
    platform = std::make_unique<PlatformInfo>(PlatformInfo::Resolve(
        config.platform, config.language, config.region, config.devHost, DeviceLanguage::ReadEnvironment()));
    Log::Info("Platform " + std::string(PlatformInfo::PlatformName(platform->Platform())) + ", language " +
              platform->Language() + ", region '" + platform->RegionCode() + "'" +
              (platform->IsDevelopmentHost() ? ", development host" : ""));
    galleryDirectory =
        config.galleryDir.value_or(DesktopGallery::DefaultFolder(Paths::CurrentPicturesDirectory()));
    Log::Info("Gallery folder " + galleryDirectory);
    return OpenResources();
}

bool App::OpenResources() {
    if (config.resourcesDir) {
        auto store = ResourceStore::Open(*config.resourcesDir);
        if (!store) {
            Log::Error("Cannot open the resources: " + store.error());
            return false;
        }
        resources = std::move(store.value());
        return true;
    }
    std::string looked;
    for (const auto& folder : BuiltInResourceFolders()) {
        if (std::filesystem::is_directory(folder)) {
            if (auto store = ResourceStore::Open(folder)) {
                Log::Info("Resources " + folder.string());
                resources = std::move(store.value());
                return true;
            }
        }
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    // Until the content is built there is nothing to load; the showcase needs none.
    Log::Warning("No built-in resources (looked in " + looked + "); running without them");
    return true;
}

void App::ProvideServices(Engine& engine) {
    engine.SetDataDirectory(&*data);
    engine.SetPreferences(preferences.get());
    engine.SetRandom(random.get());
    engine.Provide(platform.get());
    if (resources) {
        engine.SetResources(&*resources);
        ResourceStore* store = &*resources;
        Local::UseSources(
            {[store](const std::string& path) { return store->LoadText(path); }, platform->Language()});
    }
    // The gallery, the alert dialogs and the share sheet.
    nativeServices = std::make_unique<NativeServices>(
        engine, NativeServicesOptions{galleryDirectory, config.galleryMode, data->Root(), !loop->Headless()});
    nativeServices->ProvideTo(engine);
    // Still to wire as they land: the web client, the ad networks.
}

void App::AssembleScene(RunLoop& runLoop) {
    DeviceScreen& screen = runLoop.GetScreen();
    sceneRoot = &ShowcaseScene::Build(runLoop.GetEngine(), {float(screen.Width()), float(screen.Height())});
    // The interface layer goes here once it is merged:
    //   ui = std::make_unique<UiSystem>(engine, runLoop.Device(), fonts);
    //   ui->SetScreen(screen.Width(), screen.Height(), screen.Dpi());
    //   runLoop.SetDispatch([this](const Input& input) { ui->DispatchInput(input); });
    //   runLoop.SetDraw([this] { ui->Draw(kClearColor); });
    //   and ui->SetScreen(w, h, dpi) in the screen-changed callback below.
    RenderDevice& device = runLoop.Device();
    runLoop.SetDraw(
        [this, &device] { ShowcaseDrawer::Draw(device, sceneRoot->GetEngine().Root(), kClearColor); });
    runLoop.SetScreenChanged([this](int width, int height, float) {
        ShowcaseScene::Layout(*sceneRoot, {float(width), float(height)});
    });
}

int App::RunMode(RunLoop& runLoop) {
    if (script) {
        return RunScript(runLoop);
    }
    if (config.screenshotOut) {
        return RunScreenshot(runLoop);
    }
    if (config.exportOut) {
        return ExportCommand(runLoop, config).Run();
    }
    if (runLoop.Headless()) {
        Log::Info("Headless: running until interrupted");
    }
    runLoop.Run();
    return 0;
}

int App::RunScript(RunLoop& runLoop) {
    ScriptHooks hooks;
    // The label reader goes here with the text widgets: the UiText on the object, if any.
    hooks.readText = [](SceneObject&) -> std::optional<std::string> { return std::nullopt; };
    hooks.galleryPick = [this](const std::string& path) {
        nativeServices->Gallery().QueuePick(path);
        return Status::Ok();
    };
    ScriptRunner runner(runLoop, std::move(hooks));
    return runner.Run(*script) == 0 ? 0 : kFailed;
}

int App::RunScreenshot(RunLoop& runLoop) {
    for (int i = 1; i < config.screenshotFrames && runLoop.StepFrame(); ++i) {
    }
    if (Status saved = runLoop.CaptureFrame(*config.screenshotOut); !saved) {
        Log::Error(saved.error());
        return kFailed;
    }
    Log::Info("Screenshot " + *config.screenshotOut);
    return 0;
}

RunLoopOptions App::LoopOptions() const {
    RunLoopOptions options;
    options.headless = config.Headless();
    options.screen = config.screen;
    options.dpi = config.dpi;
    return options;
}
