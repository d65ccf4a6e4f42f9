#pragma once
// SdlWindow: the app's desktop window (title, icon, size), high-density aware. Drawing into it goes
// through an SdlRenderDevice made for it; the window must outlive that device.

#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/input/ScreenMapping.h"
#include "platform/render/PixelSource.h"
#include "platform/render/RenderTypes.h"

struct SDL_Window;
class SdlLibrary;

struct WindowOptions {
    std::string title = "Avatar Maker";
    int width = 540, height = 960; // in points: pixels on an ordinary display
    bool resizable = true;
    bool hidden = false; // for tests
};

class SdlWindow {
  public:
    // Opens SDL (SdlLibrary) and starts its video (stopped again when the window goes).
    static Result<std::unique_ptr<SdlWindow>> Create(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void SetTitle(const std::string& title);
    // The icon's pixels are copied; the source's id and version are not used.
    Status SetIcon(const PixelSource& pixels);
    PixelSize SizeInPixels() const;
    void SetSizeInPixels(int width, int height);
    ScreenMapping Mapping() const;
    SDL_Window* Native() const { return window; }
    const SdlLibrary& Sdl() const { return sdl; }

  private:
    SdlWindow(const SdlLibrary& sdl, SDL_Window* window) : sdl(sdl), window(window) {}
    const SdlLibrary& sdl;
    SDL_Window* window;
};
