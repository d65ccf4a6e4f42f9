#include "app/App.h"

#include "app/ExportCommand.h"
#include "app/ShowcaseScene.h"
#include "app/WebResourceFetcher.h"
#include "app/monkey/MonkeySession.h"
#include "app/scene/AvatarLinks.h"
#include "app/scene/EditorScene.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/TableViewController.h"
#include "localisation/LocalisationSetup.h"
#include "platform/base/Log.h"
#include "platform/driver/EngineOptions.h"
#include "platform/driver/ScriptParser.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/native/desktop/DesktopMessageBox.h"
#include "platform/scene/Engine.h"
#include "platform/system/Paths.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/FontLocator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "unlock/MemoryGameCard.h"
#include "unlock/MemoryGameController.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifndef AM_DEFAULT_RESOURCES
#define AM_DEFAULT_RESOURCES ""
#endif

namespace {

const DrawColor kClearColor = UiColor::ToDraw(ShowcaseScene::kBackground);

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

std::string SizeText(PixelSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The text a script reads from an object: its own label, else the first label under it (a button's).
std::optional<std::string> ReadLabel(SceneObject& object) {
    if (const UiText* label = object.GetComponentInChildren<UiText>()) {
        return label->text();
    }
    return std::nullopt;
}

bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o && !o->IsSceneRoot(); o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

bool TakesTaps(const SceneObject& object) {
    for (const Graphic* graphic : object.GetComponentsInChildren<Graphic>()) {
        if (graphic->raycastTarget()) {
            return true;
        }
    }
    return false;
}

// A tap reaches an object when it lands on it or inside it, or, for an object that takes no taps
// itself (a label inside a button), on what holds it.
std::optional<std::string> CoveredBy(const UiSystem& ui, SceneObject& target, Vec2 point) {
    SceneObject* hit = ui.HitTest(point);
    if (hit && (IsWithin(*hit, target) || (IsWithin(target, *hit) && !TakesTaps(target)))) {
        return std::nullopt;
    }
    return hit ? PathOf(*hit) : std::string("nothing that takes taps");
}

// The number after `prefix` in a script name, or none.
std::optional<std::size_t> NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view number = name.substr(prefix.size());
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::stoul(std::string(number));
}

// "@pair" + k + "a" or "b": the first or second card of the memory game's k-th drawn picture.
SceneObject* FindPairCard(Engine& engine, const std::string& name) {
    if (name.back() != 'a' && name.back() != 'b') {
        return nullptr;
    }
    const std::optional<std::size_t> k =
        NumberAfter(std::string_view(name).substr(0, name.size() - 1), "@pair");
    const auto* game = engine.Root().GetComponentInChildren<MemoryGameController>(true);
    if (!k || !game) {
        return nullptr;
    }
    const std::vector<MemoryGameCard*> cards = game->CardsOf(*k);
    const size_t which = name.back() == 'a' ? 0 : 1;
    return which < cards.size() ? &cards[which]->Object() : nullptr;
}

// "@tile" + n: the grid's tile that shows the n-th picture of its list.
SceneObject* FindTile(Engine& engine, std::size_t n) {
    const auto* grid = engine.Root().GetComponentInChildren<TableViewController>(true);
    if (!grid) {
        return nullptr;
    }
    for (TableCell* cell : grid->Pool()) {
        if (cell->GetCurrentNumber() == static_cast<int32_t>(n) && cell->GetImage()->Enabled()) {
            return &cell->Object();
        }
    }
    return nullptr;
}

// "@palette" + k: the icon of the tab bar's k-th palette tab (its icon has the same name as its
// layer's grid tab).
SceneObject* FindPaletteIcon(Engine& engine, std::size_t k) {
    const auto* bar = engine.Root().GetComponentInChildren<TabViewController>(true);
    if (!bar) {
        return nullptr;
    }
    for (const std::unique_ptr<Tab>& tab : bar->tabs) {
        if (tab->isPalette() && tab->tabIcon && k-- == 0) {
            return &tab->tabIcon->Object();
        }
    }
    return nullptr;
}

// Names a script can tap without knowing the deal, the scroll position or the tabs' order.
SceneObject* FindScriptNamed(Engine& engine, const std::string& name) {
    if (name.starts_with("@pair") && name.size() > 6) {
        return FindPairCard(engine, name);
    }
    if (const std::optional<std::size_t> n = NumberAfter(name, "@tile")) {
        return FindTile(engine, *n);
    }
    if (const std::optional<std::size_t> k = NumberAfter(name, "@palette")) {
        return FindPaletteIcon(engine, *k);
    }
    return nullptr;
}

} // namespace

App::App(AppOptions options) : options(std::move(options)) {}

App::~App() {
    // The scene goes first, while the widgets and the services it uses still exist.
    if (loop) {
        loop->Finish();
    }
    ui.reset();
    loop.reset();
    Log::AttachFile("");
}

int App::Run() {
    if (config.monkeyReplay) {
        auto parsed = ScriptParser::ParseFile(*config.monkeyReplay);
        if (!parsed) {
            Log::Error(parsed.error());
            return EngineOptions::kUsageError;
        }
        script = std::move(parsed.value());
    }
    if (config.script) {
        auto parsed = ScriptParser::ParseFile(*config.script);
        if (!parsed) {
            Log::Error(parsed.error());
            return EngineOptions::kUsageError;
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
    AssembleScene(loop->GetEngine());
    WireInterface(*loop);
    const int status = RunMode(*loop);
    if (!loop->InBrowser()) {
        loop->Finish(); // in a page the browser runs the frames from here on, and the loop finishes itself
    }
    return status;
}

// A window run may have been started from a desktop menu, with no terminal to read the log on: it
// says why it cannot start in a message box too.
void App::TellStartFailure(const std::string& message) {
    Log::Error(message);
    if (config.Headless()) {
        return;
    }
    if (Status shown = DesktopMessageBox::ShowError("Avatar Maker", message); !shown) {
        Log::Warning("The message box did not open: " + shown.error());
    }
}

bool App::OpenServices() {
    auto opened = DataDirectory::Open(config.dataDir.value_or(Paths::CurrentDataDirectory()));
    if (!opened) {
        TellStartFailure("Cannot open the data directory: " + opened.error());
        return false;
    }
    data = std::move(opened.value());
    auto lock = DataDirectoryLock::Acquire(*data);
    if (auto logFile = data->Join(LogFileName)) {
        Log::AttachFile(logFile.value());
    }
    if (!lock) {
        TellStartFailure("Cannot start: " + lock.error());
        return false;
    }
    dataLock = std::move(lock.value());
    Log::Info("Data directory " + data->Root());
    // Nobody else writes here now: what a crash left half written can go.
    if (DataDirectory::Sweep swept = data->SweepTemporaryFiles(); swept.files > 0) {
        Log::Info("Removed " + std::to_string(swept.files) + " temporary files (" +
                  std::to_string(swept.bytes) + " bytes) left by writes that a crash cut short");
    }
    preferences = std::make_unique<PreferenceStore>(*data);
    seed = config.seed.value_or(TimeSeed());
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
    return OpenResources() && OpenFonts();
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

#ifdef AM_REMOTE_RESOURCE_LISTING
// The page packs only what the first screen shows; the other part pictures lie beside it under the
// address the page gives (AM_RESOURCES_URL) and come when first shown. Without a listing every
// picture is in the package (the test runs), without an address the listed ones are missing.
void App::AttachRemoteResources(Engine& engine) {
    std::error_code error;
    if (!resources || !std::filesystem::exists(AM_REMOTE_RESOURCE_LISTING, error)) {
        return;
    }
    const char* base = std::getenv("AM_RESOURCES_URL");
    if (base == nullptr || *base == '\0') {
        Log::Error("The page gives no address for its part pictures (AM_RESOURCES_URL): they stay missing");
        return;
    }
    std::ifstream file(AM_REMOTE_RESOURCE_LISTING, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Result<std::vector<ResourceStore::RemotePicture>> listing = ResourceStore::ParseRemoteListing(text);
    if (!listing) {
        Log::Error("The page's part pictures stay missing: " + listing.error());
        return;
    }
    Log::Info(std::to_string(listing->size()) + " part pictures come from " + base + " when first shown");
    resources->AddRemote(std::move(*listing), std::make_unique<WebResourceFetcher>(engine, *web, base));
}
#endif

bool App::OpenFonts() {
    if (options.fontsDir && !std::filesystem::is_directory(*options.fontsDir)) {
        Log::Error("Cannot use the fonts: " + *options.fontsDir + " is not a folder");
        return false;
    }
    fonts = std::make_unique<FontLibrary>(options.fontsDir.value_or(""));
#ifdef __EMSCRIPTEN__
    const std::string systemFonts = std::string("Fonts from the page (") + FontLocator::kPageFontFolder + ")";
#else
    const std::string systemFonts = "Fonts from the system (fontconfig)";
#endif
    Log::Info(options.fontsDir ? "Fonts from " + *options.fontsDir : systemFonts);
    return true;
}

void App::ProvideServices(Engine& engine) {
    engine.SetDataDirectory(&*data);
    engine.SetPreferences(preferences.get());
    engine.SetRandom(random.get());
    engine.Provide(platform.get());
    if (resources) {
        engine.SetResources(&*resources);
    }
    // Even without resources, so that every text asked for is a logged missing key.
    LocalisationSetup::UseEngineSources(engine);
    // The gallery, the alert dialogs and the share sheet.
    nativeServices = std::make_unique<NativeServices>(
        engine, NativeServicesOptions{galleryDirectory, config.galleryMode, data->Root(), !loop->Headless()});
    nativeServices->ProvideTo(engine);
#ifdef __EMSCRIPTEN__
    web = std::make_unique<FetchWebClient>();
    engine.SetWebClient(web.get());
    AttachRemoteResources(engine);
#else
    if (auto client = CurlWebClient::Create()) {
        web = std::move(client.value());
        engine.SetWebClient(web.get());
    } else {
        Log::Warning("No downloads: " + client.error());
    }
#endif
    // A headless run (tests, screenshots, batch export) has no use for the connection probe, and its
    // ping would reach out of the machine to a public address: without the service the app reads as
    // offline and sends nothing.
    if (!loop->Headless()) {
        engine.Provide<NetworkProbe>(&networkProbe);
    }
    bannerSettings.configLink = config.bannerConfig;
    engine.Provide(&bannerSettings);
    if (!config.bannerConfig.empty()) {
        Log::Info("Offline banners from " + config.bannerConfig);
    }
    // The desktop test networks behind the ad SDKs.
    adNetworks = std::make_unique<TestAdNetworks>(platform->IsAndroid() || platform->IsIos(),
                                                  config.displayAds, config.videoAds, seed);
    adNetworks->ProvideTo(engine);
    for (const std::string& pick : options.picks) {
        if (!std::filesystem::is_regular_file(pick)) {
            Log::Warning("--pick-picture: no file " + pick);
        }
        nativeServices->Gallery().QueuePick(pick);
        Log::Info("Gallery: the next pick takes " + pick);
    }
}

void App::WireInterface(RunLoop& runLoop) {
    ui = std::make_unique<UiSystem>(runLoop.GetEngine(), runLoop.Device(), *fonts);
    const DeviceScreen& screen = runLoop.GetScreen();
    ApplyScreen(screen.Width(), screen.Height(), screen.Dpi());
    runLoop.SetDispatch([this](const Input& input) {
        QueueDroppedFiles(input);
        ui->DispatchInput(input);
    });
    runLoop.SetDraw([this] { ui->Draw(kClearColor); });
    runLoop.SetScreenChanged([this](int width, int height, float dpi) { ApplyScreen(width, height, dpi); });
}

void App::ApplyScreen(int width, int height, float dpi) {
    ui->SetScreen(width, height, dpi);
    LayoutScene();
}

void App::QueueDroppedFiles(const Input& input) {
    for (const InputEvent& event : input.FrameEvents()) {
        if (event.type == InputEventType::FileDropped) {
            nativeServices->Gallery().QueuePick(event.text);
            Log::Info("Dropped " + event.text + ": the next gallery pick takes it");
        }
    }
}

void App::AssembleScene(Engine& engine) {
    // The editor; the widget showcase with --showcase.
    sceneRoot = options.showcase ? &ShowcaseScene::Build(engine) : &EditorScene::Build(engine);
    if (!options.showcase) {
        adNetworks->BuildScreen(engine);
    }
    // An avatar link opens once the editor has started (AvatarLinks waits for it).
    if (AvatarLinks* links = sceneRoot->GetComponentInChildren<AvatarLinks>(true)) {
        links->pendingLink = config.openLink;
        links->page = config.linkPage;
    }
}

void App::LayoutScene() {
    // The editor lays itself out (anchors, and the avatar controller's check after every frame).
    if (options.showcase) {
        ShowcaseScene::Layout(*sceneRoot);
    }
}

int App::RunMode(RunLoop& runLoop) {
    if (config.monkey) {
        return RunMonkey(runLoop);
    }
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

ScriptHooks App::HooksFor(RunLoop& runLoop) {
    ScriptHooks hooks;
    hooks.readText = ReadLabel;
    hooks.galleryPick = [this](const std::string& path) { return QueueScriptPick(path); };
    hooks.adAction = [this](const std::string& action) { return adNetworks->Act(action); };
    hooks.findNamed = [&runLoop](const std::string& name) {
        return FindScriptNamed(runLoop.GetEngine(), name);
    };
    return hooks;
}

int App::RunScript(RunLoop& runLoop) {
    ScriptHooks hooks = HooksFor(runLoop);
    // A script's taps must reach what they name; the monkey taps whatever lies on top.
    hooks.coveredBy = [this](SceneObject& target, Vec2 point) { return CoveredBy(*ui, target, point); };
    ScriptRunner runner(runLoop, std::move(hooks));
    return runner.Run(*script) == 0 ? 0 : kFailed;
}

int App::RunMonkey(RunLoop& runLoop) {
    MonkeyOptions monkey;
    monkey.seed = seed;
    monkey.seconds = config.monkeySeconds;
    monkey.replay = std::move(script);
    monkey.watchSetting = MonkeySetting();
    monkey.setting = monkey.watchSetting + (config.monkeyFault ? " --fault " + *config.monkeyFault : "");
    monkey.fivePartsFault = config.monkeyFault.has_value();
    MonkeySession session(runLoop, *ui, HooksFor(runLoop), std::move(monkey));
    return session.Run();
}

// The options a replay needs to meet the same app: the seed of its random numbers and its screen.
std::string App::MonkeySetting() const {
    const DeviceScreen& screen = loop->GetScreen();
    std::string setting = "--seed " + std::to_string(seed) + " --screen " +
                          SizeText({screen.Width(), screen.Height()}) + " --dpi " +
                          std::to_string(int(screen.Dpi()));
    if (config.language) {
        setting += " --language " + *config.language;
    }
    return setting;
}

Status App::QueueScriptPick(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        return MakeError("no picture file " + path);
    }
    nativeServices->Gallery().QueuePick(path);
    return Status::Ok();
}

int App::RunScreenshot(RunLoop& runLoop) {
    for (int i = 1; i < config.screenshotFrames && runLoop.StepFrame(); ++i) {
    }
    if (Status sized = AwaitScreenSize(runLoop); !sized) {
        Log::Error(sized.error());
        return kFailed;
    }
    runLoop.Device().SetKeepNewPictures(false); // the run ends with this frame
    if (Status saved = runLoop.CaptureFrame(*config.screenshotOut); !saved) {
        Log::Error(saved.error());
        return kFailed;
    }
    Log::Info("Screenshot " + *config.screenshotOut);
    return 0;
}

// A window may take a few frames to reach the size it was asked for (or be held smaller by the
// display); the picture is only taken at the asked size.
Status App::AwaitScreenSize(RunLoop& runLoop) {
    if (!config.screen) {
        return Status::Ok();
    }
    const auto size = [&runLoop] {
        return PixelSize{runLoop.GetScreen().Width(), runLoop.GetScreen().Height()};
    };
    for (int i = 0; i < kWindowSettleFrames && size() != *config.screen && runLoop.StepFrame(); ++i) {
    }
    if (size() != *config.screen) {
        return MakeError("Screenshot: the screen is " + SizeText(size()) + " pixels, not the " +
                         SizeText(*config.screen) + " asked for");
    }
    return Status::Ok();
}

RunLoopOptions App::LoopOptions() const {
    RunLoopOptions loopOptions;
    loopOptions.headless = config.Headless() && !options.windowScreenshot;
    loopOptions.screen = config.screen;
    loopOptions.dpi = config.dpi;
    // The export composes its pictures itself and never looks at the screen (RunMode runs it only
    // without a script).
    loopOptions.blankScreen = loopOptions.headless && config.exportOut && !script;
    return loopOptions;
}
