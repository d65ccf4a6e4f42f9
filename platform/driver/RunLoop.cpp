#include "platform/driver/RunLoop.h"

#include "platform/base/Log.h"
#include "platform/driver/QuitSignals.h"
#include "platform/files/PreferenceStore.h"
#include "platform/input/SdlEventSource.h"
#include "platform/render/BlankRenderDevice.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/render/SdlWindow.h"
#include "platform/sdl/SdlLibrary.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace {

#ifndef __EMSCRIPTEN__
// How long a paused window sleeps waiting for an event before it looks again.
constexpr int kPausedWaitMs = 250;
#endif
constexpr float kPointsPerInch = 96;

std::string SizeText(PixelSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

} // namespace

Result<std::unique_ptr<RunLoop>> RunLoop::Create(const RunLoopOptions& options) {
    if (options.headless) {
        AM_TRY_ASSIGN(std::unique_ptr<RenderDevice> device, HeadlessDevice(options));
        return std::unique_ptr<RunLoop>(new RunLoop(options, nullptr, std::move(device)));
    }
    auto sdl = SdlLibrary::Shared();
    if (!sdl) {
        return MakeError("Window: " + sdl.error());
    }
    // An editor left open should not keep the display awake.
    sdl.value()->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    WindowOptions windowOptions;
    windowOptions.title = options.title;
    windowOptions.hidden = options.hiddenWindow;
    auto window = SdlWindow::Create(windowOptions);
    if (!window) {
        return MakeError(window.error());
    }
    if (options.screen) {
        window.value()->SetSizeInPixels(options.screen->width, options.screen->height);
    }
    auto device = SdlRenderDevice::CreateForWindow(*window.value());
    if (!device) {
        return MakeError("Window renderer: " + device.error());
    }
    return std::unique_ptr<RunLoop>(
        new RunLoop(options, std::move(window.value()), std::move(device.value())));
}

Result<std::unique_ptr<RenderDevice>> RunLoop::HeadlessDevice(const RunLoopOptions& options) {
    const PixelSize size = options.screen.value_or(kDefaultHeadlessScreen);
    const std::string what = "Headless screen " + SizeText(size) + ": ";
    if (options.blankScreen) {
        auto blank = BlankRenderDevice::Create(size.width, size.height);
        if (!blank) {
            return MakeError(what + blank.error());
        }
        return std::unique_ptr<RenderDevice>(std::move(blank.value()));
    }
    auto drawn = SdlRenderDevice::CreateHeadless(size.width, size.height);
    if (!drawn) {
        return MakeError(what + drawn.error());
    }
    return std::unique_ptr<RenderDevice>(std::move(drawn.value()));
}

RunLoop::RunLoop(const RunLoopOptions& options, std::unique_ptr<SdlWindow> ownWindow,
                 std::unique_ptr<RenderDevice> ownDevice)
    : window(std::move(ownWindow)), device(std::move(ownDevice)), frameTime(options.frameTime),
      dpiFromOption(options.dpi.has_value()) {
    const float dpi = options.dpi ? *options.dpi : window ? WindowDpi(*window) : kDefaultHeadlessDpi;
    screen = std::make_unique<DeviceScreen>(*device, dpi);
    // Headless, nothing but a signal can ask to quit: SDL's events are not started.
    if (window) {
        SdlWindow* shownIn = window.get();
        events = std::make_unique<SdlEventSource>([shownIn] { return shownIn->Mapping(); });
    } else {
        quitSignals = std::make_unique<QuitSignals>();
    }
    engine = std::make_unique<Engine>(window ? Clock::Real() : Clock::Virtual(frameTime));
    engine->SetSettlesBackgroundWork(!window);
    engine->SetScreen(screen.get());
    engine->Provide(&input); // key-down queries: engine.Service<Input>().GetKeyDown(Key::Escape)
    engine->SetRenderCallback([this] { Render(); });
    engine->AddEndOfFrameHook([this] { FlushPreferences(); });
    reportedSize = device->ScreenSize();
    Log::Info(std::string(window ? "Window" : "Headless") + " screen " + SizeText(reportedSize) + " at " +
              std::to_string(int(dpi)) + " dpi");
}

RunLoop::~RunLoop() {
    Finish();
}

RenderDevice& RunLoop::Device() {
    return *device;
}

float RunLoop::WindowDpi(const SdlWindow& window) {
    float dpi = 0;
    const SdlLibrary& sdl = window.Sdl();
    const int display = sdl.SDL_GetWindowDisplayIndex(window.Native());
    if (display >= 0 && sdl.SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        return dpi;
    }
    return kPointsPerInch * window.Mapping().pixelsPerPointX;
}

bool RunLoop::StepFrame() {
    if (!Running()) {
        return false;
    }
    RunEngineFrame(nullptr, nullptr);
    return Running();
}

void RunLoop::Run() {
#ifdef __EMSCRIPTEN__
    if (window) {
        RunInBrowser();
        return;
    }
#endif
    while (StepFrame()) {
    }
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls one frame per display refresh, and nothing may block it. Run
// returns at once and the program's objects must stay (InBrowser); the run ends in the frame that
// quits, or when the page goes away.
void RunLoop::RunInBrowser() {
    inBrowser = true;
    emscripten_set_beforeunload_callback(this, [](int, const void*, void* self) -> const char* {
        static_cast<RunLoop*>(self)->Finish();
        return nullptr;
    });
    // A hidden page gets no frames, so the frame that would see it hidden runs here, at once: the
    // pause path (SDL has queued the event as a minimised window). The first frame after it is shown
    // resumes.
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
            auto& loop = *static_cast<RunLoop*>(self);
            if (event->hidden && loop.Running()) {
                loop.StepFrame();
            }
            return EM_FALSE;
        });
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& loop = *static_cast<RunLoop*>(self);
            if (!loop.StepFrame()) {
                emscripten_cancel_main_loop();
                loop.Finish();
            }
        },
        this, 0, false);
}
#endif

Status RunLoop::CaptureFrame(const std::string& path) {
    if (!Running()) {
        return MakeError("Screenshot " + path + ": the run is over");
    }
    Status status = MakeError("Screenshot " + path + ": no frame was drawn (the app is paused or quit)");
    RunEngineFrame(&path, &status);
    return status;
}

void RunLoop::RequestResize(int width, int height) {
    if (window) {
        device->Resize(width, height); // the window follows; its resize event reports the change
        return;
    }
    InputEvent resized = InputEvent::Of(InputEventType::Resized);
    resized.width = width;
    resized.height = height;
    input.Inject(resized);
}

double RunLoop::Seconds() const {
    if (!window) {
        return double(frames) * frameTime;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void RunLoop::Finish() {
    if (finished) {
        return;
    }
    finished = true;
    engine->Shutdown();
    FlushPreferences();
}

void RunLoop::RunEngineFrame(const std::string* capturePath, Status* captureStatus) {
    ++frames;
    WaitWhilePaused();
    PollEvents();
    input.BeginFrame();
    HandleWindowEvents();
    UpdatePause();
    if (input.QuitRequested()) {
        Log::Info("Quit requested");
        stopped = true;
        return;
    }
    if (!engine->Paused()) {
        if (dispatch) {
            dispatch(input);
        }
        engine->Step();
        if (capturePath) {
            *captureStatus = device->SaveScreenshot(*capturePath);
        }
        device->EndFrame();
    }
    stopped = stopped || engine->QuitRequested();
}

void RunLoop::WaitWhilePaused() {
#ifndef __EMSCRIPTEN__ // in a page the browser calls the next frame; a hidden page gets none
    if (window && engine->Paused()) {
        window->Sdl().SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
    }
#endif
}

void RunLoop::PollEvents() {
    if (events) {
        events->Poll(input);
    }
    if (quitSignals && quitSignals->TakeRequest()) {
        input.Inject(InputEvent::Of(InputEventType::QuitRequested));
    }
}

void RunLoop::HandleWindowEvents() {
    for (const InputEvent& event : input.FrameEvents()) {
        if (event.type == InputEventType::Exposed || event.type == InputEventType::Restored) {
            device->Invalidate(); // the window system may have lost what was presented
        }
        if (event.type == InputEventType::Resized && !window &&
            PixelSize{event.width, event.height} != device->ScreenSize()) {
            device->Resize(event.width, event.height);
        }
    }
    ReportScreenSize();
}

void RunLoop::ReportScreenSize() {
    const PixelSize size = device->ScreenSize();
    if (size == reportedSize) {
        return;
    }
    reportedSize = size;
    if (window && !dpiFromOption) {
        screen->SetDpi(WindowDpi(*window)); // the window may have moved to another display
    }
    Log::Info("Screen size changed to " + SizeText(size));
    if (screenChanged) {
        screenChanged(size.width, size.height, screen->Dpi());
    }
}

void RunLoop::UpdatePause() {
    const bool paused = !input.HasFocus() || input.IsMinimised();
    if (paused != engine->Paused()) {
        Log::Info(paused ? "App paused" : "App resumed");
        engine->SetPaused(paused);
    }
}

void RunLoop::Render() {
    if (draw) {
        draw();
    } else {
        device->BeginFrame(clear);
    }
}

void RunLoop::FlushPreferences() {
    if (PreferenceStore* store = engine->FindService<PreferenceStore>()) {
        (void)store->Flush(); // a failure is logged by the store, once per run of failures
    }
}
