#pragma once
// SdlRenderDevice: RenderDevice on SDL_Renderer, in a window or headless. Headless it draws with SDL's
// software renderer into an RGBA surface and needs no video driver at all; in a window it takes an
// accelerated renderer with vsync when there is one, else the software renderer. SDL_RENDER_DRIVER=
// software forces the software renderer, which gives the headless pixels exactly. Scaled draws filter
// as SDL does on each renderer (the software renderer's linear filter differs by a few levels from GL).

#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
class SdlWindow;

class SdlRenderDevice : public RenderDevice {
  public:
    static Result<std::unique_ptr<SdlRenderDevice>> CreateHeadless(int width, int height);
    // The window must outlive the device. Without vsync, EndFrame sleeps to about 60 frames a second.
    static Result<std::unique_ptr<SdlRenderDevice>> CreateForWindow(SdlWindow& window);
    ~SdlRenderDevice() override;

    bool Windowed() const { return window != nullptr; }
    // True when presenting waits for the display (SDL's own or its simulated vsync).
    bool HasVsync() const { return vsync; }
    std::string RendererName() const;

  protected:
    PixelSize OnScreenSize() const override;
    void OnResize(int width, int height) override;
    void OnClear(Rgba8 color) override;
    void OnPresent() override;
    Result<std::unique_ptr<DeviceTexture>> OnCreateTexture(int width, int height) override;
    Status OnUpdateTexture(DeviceTexture& texture, const uint8_t* rgba) override;
    void OnSetClip(const DeviceRect* clip) override;
    void OnFill(const DeviceRect& target, Rgba8 color) override;
    void OnDrawTexture(DeviceTexture& texture, const DeviceRect& source, const DeviceRect& target, Rgba8 tint,
                       Filter filter) override;
    Status OnReadPixels(const DeviceRect& rect, uint8_t* rgba) override;

  private:
    class SdlTexture;

    SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, SdlWindow* window);

    SDL_Renderer* renderer;
    SDL_Surface* surface; // headless only: the screen's pixels
    SdlWindow* window;    // windowed only
    bool vsync = false;
    std::unique_ptr<FramePacer> pacer;
};
