#pragma once
// RunLoop: the program's frame loop around the Engine. It owns the engine, the render device
// (a window, or headless on the virtual clock), the screen service, the input state and the SDL
// event source (headless: the quit signals), and runs one frame as:
//
//   1. poll SDL events into Input (headless: an interrupt or termination signal), Input::BeginFrame
//   2. window events: a resize is a screen change (screen-changed callback); losing focus or being
//      minimised pauses the engine, coming back resumes it; a quit request ends the run
//   3. unless paused: the dispatch callback hands the frame's input to the interface,
//      Engine::Step runs the frame (its render callback calls the draw callback), a requested
//      capture saves the screen, the device presents
//
// The loop provides the screen (Screen) and the input state (Input) as engine services.
// A paused engine runs no frames; in a window the loop then sleeps until the next event instead
// of spinning; in a page the browser calls the frames instead (RunInBrowser). Finish() (also run by the
// destructor) shuts the engine down, so every destroy hook runs, and then saves the preferences.

#include "platform/base/Result.h"
#include "platform/driver/DeviceScreen.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Engine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QuitSignals;
class RenderDevice;
class SdlEventSource;
class SdlWindow;

struct RunLoopOptions {
    bool headless = true;
    // Headless: the screen. Windowed: the window in pixels, or the window's default when absent.
    std::optional<PixelSize> screen;
    // Absent: 480 headless, the display's (or 96 per point) in a window.
    std::optional<float> dpi;
    // The virtual clock's frame time (headless).
    double frameTime = 1.0 / 60.0;
    std::string title = "Avatar Maker";
    // A window that is not shown (tests).
    bool hiddenWindow = false;
    // Headless, and nothing will look at the screen (a program that makes its pictures itself): a screen
    // that keeps no pixels (BlankRenderDevice), which needs no SDL.
    bool blankScreen = false;
};

class RunLoop {
  public:
    static constexpr PixelSize kDefaultHeadlessScreen{1080, 1920};
    static constexpr float kDefaultHeadlessDpi = 480;

    static Result<std::unique_ptr<RunLoop>> Create(const RunLoopOptions& options);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Engine& GetEngine() { return *engine; }
    RenderDevice& Device();
    DeviceScreen& GetScreen() { return *screen; }
    Input& GetInput() { return input; }
    bool Headless() const { return window == nullptr; }

    // Called once a frame, before Engine::Step, with the frame's input.
    void SetDispatch(std::function<void(const Input&)> callback) { dispatch = std::move(callback); }
    // Draws the frame from the engine's render callback; it must call BeginFrame on the device.
    // Without one the loop clears the screen to `clear`.
    void SetDraw(std::function<void()> callback) { draw = std::move(callback); }
    void SetClearColor(DrawColor color) { clear = color; }
    // Called between frames when the screen's size changed: width, height (pixels), dpi.
    void SetScreenChanged(std::function<void(int, int, float)> callback) {
        screenChanged = std::move(callback);
    }

    // Runs one loop frame (order above). False once the run is over: a quit was asked (window
    // closed, Engine::Quit, Stop) or the loop has finished.
    bool StepFrame();
    // Loop frames until the run is over. In a page with a window it hands the frames to the browser
    // and returns at once (InBrowser): the loop and what it runs must then stay until the page goes.
    void Run();
    bool InBrowser() const { return inBrowser; }
    // Runs one frame and writes its screen as a PNG before it is presented. Fails when the file
    // cannot be written, or when no frame is drawn because the app is paused or the run is over.
    Status CaptureFrame(const std::string& path);
    // Asks for a new screen size; it takes effect at the next frame's start.
    void RequestResize(int width, int height);
    // Ends the run (after the current frame, when called from inside one).
    void Stop() { stopped = true; }
    bool Running() const { return !stopped && !finished; }

    // Loop frames run so far, paused ones included.
    std::uint64_t Frames() const { return frames; }
    // Seconds the loop has run: headless, frames times the frame time (paused frames included,
    // so waiting works while paused); in a window, the steady clock.
    double Seconds() const;

    // Shuts the engine down and saves the preferences; later calls do nothing.
    void Finish();

  private:
    RunLoop(const RunLoopOptions& options, std::unique_ptr<SdlWindow> window,
            std::unique_ptr<RenderDevice> device);
    static Result<std::unique_ptr<RenderDevice>> HeadlessDevice(const RunLoopOptions& options);
    static float WindowDpi(const SdlWindow& window);
    void HandleWindowEvents();
    void UpdatePause();
    void ReportScreenSize();
    void Render();
    void RunEngineFrame(const std::string* capturePath, Status* captureStatus);
    void WaitWhilePaused();
#ifdef __EMSCRIPTEN__
    void RunInBrowser();
#endif
    void PollEvents();
    void FlushPreferences();

    std::unique_ptr<SdlWindow> window; // windowed only; outlives the device
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<DeviceScreen> screen;
    std::unique_ptr<SdlEventSource> events;   // windowed only
    std::unique_ptr<QuitSignals> quitSignals; // headless only
    Input input;
    double frameTime;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::function<void(const Input&)> dispatch;
    std::function<void()> draw;
    std::function<void(int, int, float)> screenChanged;
    DrawColor clear{0, 0, 0, 1};
    PixelSize reportedSize;
    std::uint64_t frames = 0;
    bool stopped = false;
    bool finished = false;
    bool dpiFromOption = false;
    bool inBrowser = false;
    // Last: destroyed first, while the device and screen it uses still exist.
    std::unique_ptr<Engine> engine;
};
