// Frames of the editor on the built-in catalogue, headless at 1080 × 1920 on the virtual clock, as
// the app runs them: input dispatch, the engine's step with its drawing, the end of the frame.
//   BM_IdleFrame/1   an editor left alone (unchanged frames are neither drawn nor presented)
//   BM_IdleFrame/0   the same with every frame drawn, as before frames were compared
//   BM_GridDragFrame a frame while a finger drags the part grid up and down
#include "app/EditorScene.h"
#include "localisation/Local.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/ResourceStore.h"
#include "platform/driver/DeviceScreen.h"
#include "platform/input/Input.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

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

// The editor with the services it needs, in a data directory of its own.
class Editor {
  public:
    Editor() {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-frame-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::exit(1);
        }
        folder = pattern;
        Log::SetQuiet(true);
        data = std::make_unique<DataDirectory>(*DataDirectory::Open((folder / "data").string()));
        preferences = std::make_unique<PreferenceStore>(*data);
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
void BM_GridDragFrame(benchmark::State& state) {
    Editor editor;
    const Vec2 start{540, 500};
    editor.Pointer(InputEventType::PointerDown, start);
    editor.Frame();
    int step = 0;
    for (auto _ : state) {
        const int phase = step++ % 80;
        const float offset = float(phase < 40 ? phase : 80 - phase) * 12;
        editor.Pointer(InputEventType::PointerMove, {start.x, start.y + offset});
        editor.Frame();
    }
    editor.Pointer(InputEventType::PointerUp, start);
    editor.Frame();
}
BENCHMARK(BM_GridDragFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
