// Frames of the editor on the built-in catalogue, headless at 1080 × 1920 on the virtual clock, as
// the app runs them: input dispatch, the engine's step with its drawing, the end of the frame.
//   BM_IdleFrame/1   an editor left alone (unchanged frames are neither drawn nor presented)
//   BM_IdleFrame/0   the same with every frame drawn, as before frames were compared
//   BM_GridDragFrame a frame while a finger drags the part grid up and down (the changed region drawn)
//   BM_GridDragWholeFrame the same drag, every frame drawn whole
//   BM_StartStages/0 a first start to the first drawn frame, stage by stage (milliseconds each), and
//                    apart from the iteration's time the frame written as a screenshot file
//   BM_StartStages/1 the same for a returning user, with preferences and an automatic save
//   BM_AutoSaveFrame/0 the frame two seconds after a change, whose automatic save is handed to its
//                      writer thread (the text composed and compared on the frame thread)
//   BM_AutoSaveFrame/1 the same save written on the frame thread instead (as on going to the
//                      background), to show what the writer thread keeps off the frame
#include "app/scene/EditorScene.h"
#include "avatar/Layers.h"
#include "localisation/Local.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/DeviceScreen.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/input/Input.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kDpi = 480;

ResourceStore& BuiltIn() {
    static ResourceStore store = [] {
        Result<ResourceStore> opened = ResourceStore::Open(AM_BUILT_IN_RESOURCES);
        if (!opened) {
            std::fprintf(stderr, "frame_bench: %s\n", opened.error().c_str());
            std::exit(1);
        }
        Local::UseSources({[](const std::string& path) { return BuiltIn().LoadText(path); }, "English"});
        return std::move(*opened);
    }();
    return store;
}

// The editor with the services it needs, in a data directory of its own (or in `keptData`, which
// stays with what the editor wrote there).
class Editor {
  public:
    explicit Editor(std::filesystem::path keptData = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-frame-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::exit(1);
        }
        folder = pattern;
        Log::SetQuiet(true);
        const std::filesystem::path dataFolder = keptData.empty() ? folder / "data" : keptData;
        data = std::make_unique<DataDirectory>(*DataDirectory::Open(dataFolder.string()));
        preferences = std::make_unique<PreferenceStore>(*data);
        // As after the first launch: the consent and age questions are answered, so no panel covers
        // the editor and the drags below reach the grid.
        preferences->SetInt("NPA", 0);
        preferences->SetInt("Under16", 1);
        auto created = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
        if (!created) {
            std::fprintf(stderr, "frame_bench: %s\n", created.error().c_str());
            std::exit(1);
        }
        device = std::move(created.value());
        screen = std::make_unique<DeviceScreen>(*device, kDpi);
        engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
        engine->SetResources(&BuiltIn());
        engine->SetPreferences(preferences.get());
        engine->SetDataDirectory(data.get());
        engine->SetScreen(screen.get());
        engine->SetRandom(&random);
        engine->Provide<NativeGallery>(&gallery);
        ui = std::make_unique<UiSystem>(*engine, *device, fonts);
        ui->SetScreen(kWidth, kHeight, kDpi);
        engine->SetRenderCallback([this] { ui->Draw(UiColor::ToDraw(EditorScene::kBackground)); });
        EditorScene::Build(*engine);
        for (int i = 0; i < 180; ++i) {
            Frame(); // the start's fades and first tasks settle
        }
    }
    ~Editor() {
        engine->Shutdown();
        ui.reset();
        engine.reset();
        (void)preferences->Flush();
        preferences.reset();
        data.reset();
        Log::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }

    void Frame() {
        input.BeginFrame();
        ui->DispatchInput(input);
        engine->Step();
        device->EndFrame();
    }
    void RandomAvatar() {
        engine->Root().GetComponentInChildren<Layers>(true)->RandomAvatar();
        Frame();
    }
    Layers& GetLayers() { return *engine->Root().GetComponentInChildren<Layers>(true); }
    void Pointer(InputEventType type, Vec2 at) { input.Inject(InputEvent::Pointer(type, kMousePointer, at)); }

    SdlRenderDevice& Device() { return *device; }

  private:
    std::filesystem::path folder;
    Random random{7};
    DesktopGallery gallery;
    FontLibrary fonts;
    Input input;
    std::unique_ptr<DataDirectory> data;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<DeviceScreen> screen;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
};

void BM_IdleFrame(benchmark::State& state) {
    Editor editor;
    editor.Device().SetSkipUnchangedFrames(state.range(0) != 0);
    const uint64_t drawnBefore = editor.Device().FramesDrawn();
    for (auto _ : state) {
        editor.Frame();
    }
    state.counters["drawn_per_frame"] = benchmark::Counter(
        double(editor.Device().FramesDrawn() - drawnBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The grid fills the lower part of the phone screen; the finger moves 12 pixels a frame, 40 frames
// up, 40 down, so the grid keeps scrolling without flinging away.
void DragGrid(benchmark::State& state, bool changedRegionOnly) {
    Editor editor;
    editor.Device().SetRedrawChangedRegionOnly(changedRegionOnly);
    const Vec2 start{540, 500};
    editor.Pointer(InputEventType::PointerDown, start);
    editor.Frame();
    int step = 0;
    double drawnShare = 0;
    for (auto _ : state) {
        const int phase = step++ % 80;
        const float offset = float(phase < 40 ? phase : 80 - phase) * 12;
        editor.Pointer(InputEventType::PointerMove, {start.x, start.y + offset});
        editor.Frame();
        const DeviceRect drawn = editor.Device().LastDrawnArea();
        drawnShare += double(drawn.width) * double(drawn.height) / double(kWidth * kHeight);
    }
    // The share of the screen a frame drew: below 1 when only the grid's region was drawn.
    state.counters["drawn_share"] = benchmark::Counter(drawnShare, benchmark::Counter::kAvgIterations);
    editor.Pointer(InputEventType::PointerUp, start);
    editor.Frame();
}

void BM_GridDragFrame(benchmark::State& state) {
    DragGrid(state, true);
}
BENCHMARK(BM_GridDragFrame)->Unit(benchmark::kMillisecond);

// The same drag with every changed frame drawn whole (as in a window, whose surface does not keep
// the last frame's pixels).
void BM_GridDragWholeFrame(benchmark::State& state) {
    DragGrid(state, false);
}
BENCHMARK(BM_GridDragWholeFrame)->Unit(benchmark::kMillisecond);

double Since(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

// A data directory as a returning user's: the preferences of an earlier start and an automatic save
// of a random avatar (seed 7), written by the editor itself on its shutdown.
void MakeReturningUser(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    Editor(data).RandomAvatar();
}

struct StartTimes {
    double resources = 0, screen = 0, fonts = 0, scene = 0;
    // The first frame: the catalogue (up to the editor's own start-up), the editor's start-up (tabs,
    // grid, palette), the automatic save with the decoding of its parts (up to the drawing), the
    // decoding of the other pictures the frame shows, and the drawing itself.
    double catalogue = 0, editorStartup = 0, autoSave = 0, decoding = 0, firstDraw = 0;
    // Beside the iteration's time: the first frame written as a PNG file, as `screenshot --frames 1`
    // ends, so that the whole process can be set against the same work done inside one.
    double screenshot = 0;
};

// Each iteration opens everything afresh: the resource index, the headless screen, the fonts, the
// scene and its first frame, in an empty data directory (a first start, argument 0) or in a copy of
// the returning user's (argument 1).
void BM_StartStages(benchmark::State& state) {
    const bool returning = state.range(0) != 0;
    Log::SetQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "am-start-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::exit(1);
    }
    const std::filesystem::path folder = pattern;
    BuiltIn(); // the text table's sources, once
    MakeReturningUser(folder / "returning");
    Log::SetQuiet(true);
    StartTimes t;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");
        if (returning) {
            std::filesystem::copy(folder / "returning", folder / "data",
                                  std::filesystem::copy_options::recursive);
        }
        auto mark = std::chrono::steady_clock::now();
        Result<ResourceStore> store = ResourceStore::Open(AM_BUILT_IN_RESOURCES);
        t.resources += Since(mark);
        auto device = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
        DeviceScreen deviceScreen(**device, kDpi);
        t.screen += Since(mark);
        FontLibrary library;
        Engine engine(Clock::Virtual(1.0 / 60.0));
        UiSystem ui(engine, **device, library);
        t.fonts += Since(mark);
        DataDirectory data = *DataDirectory::Open((folder / "data").string());
        PreferenceStore preferences(data);
        Random random{7};
        DesktopGallery gallery;
        engine.SetResources(&*store);
        engine.SetPreferences(&preferences);
        engine.SetDataDirectory(&data);
        engine.SetScreen(&deviceScreen);
        engine.SetRandom(&random);
        engine.Provide<NativeGallery>(&gallery);
        ui.SetScreen(kWidth, kHeight, kDpi);
        engine.SetRenderCallback([&] {
            t.autoSave += Since(mark);
            ui.DecodeShown();
            t.decoding += Since(mark);
            ui.Draw(UiColor::ToDraw(EditorScene::kBackground));
        });
        EditorScene::Build(engine);
        Layers& layers = *engine.Root().GetComponentInChildren<Layers>(true);
        layers.editorStartup = [&, startup = layers.editorStartup] {
            t.catalogue += Since(mark);
            startup();
            t.editorStartup += Since(mark);
        };
        t.scene += Since(mark);
        Input input;
        input.BeginFrame();
        ui.DispatchInput(input);
        engine.Step();
        (*device)->EndFrame();
        t.firstDraw += Since(mark);
        state.PauseTiming();
        mark = std::chrono::steady_clock::now();
        if (Status saved = (*device)->SaveScreenshot((folder / "first.png").string()); !saved) {
            state.SkipWithError(saved.error().c_str());
        }
        t.screenshot += Since(mark);
        state.ResumeTiming();
        engine.Shutdown();
    }
    const double n = double(state.iterations());
    const std::pair<const char*, double> stages[] = {
        {"resources_ms", t.resources},  {"screen_ms", t.screen},       {"fonts_ms", t.fonts},
        {"scene_ms", t.scene},          {"catalogue_ms", t.catalogue}, {"editor_startup_ms", t.editorStartup},
        {"autosave_ms", t.autoSave},    {"decoding_ms", t.decoding},   {"first_draw_ms", t.firstDraw},
        {"screenshot_ms", t.screenshot}};
    for (auto [name, total] : stages) {
        state.counters[name] = total / n;
    }
    state.counters["first_frame_ms"] =
        (t.catalogue + t.editorStartup + t.autoSave + t.decoding + t.firstDraw) / n;
    std::filesystem::remove_all(folder);
    Log::SetQuiet(false);
}
void BM_AutoSaveFrame(benchmark::State& state) {
    Editor editor;
    Layers& layers = editor.GetLayers();
    const bool onFrameThread = state.range(0) != 0;
    const int framesToTheSave = static_cast<int>(Layers::kAutoSaveDelay * 60);
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const float shade = float(++changes % 100) / 100;
        layers.changeColor("skin", {shade, 0.5f, 0.5f, 1});
        for (int i = 0; i < framesToTheSave - 1; ++i) {
            editor.Frame();
        }
        state.ResumeTiming();
        if (onFrameThread) {
            benchmark::DoNotOptimize(layers.SaveAvatar("").ok());
        } else {
            editor.Frame();
            editor.Frame(); // the frame after the delay posts the save
        }
        state.PauseTiming();
        layers.FlushAutoSave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoSaveFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK(BM_StartStages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
