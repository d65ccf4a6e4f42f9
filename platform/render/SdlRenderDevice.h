#pragma once
// SdlRenderDevice: RenderDevice on SDL_Renderer, in a window or headless. Headless it draws with SDL's
// software renderer into an RGBA surface and needs no video driver at all; in a window it takes an
// accelerated renderer with vsync when there is one, else the software renderer. SDL_RENDER_DRIVER=
// software forces the software renderer, which gives the headless pixels exactly. Scaled draws filter
// as SDL does on each renderer (the software renderer's linear filter differs by a few levels from GL).
//
// SDL's software renderer clips a scaled draw by rounding its source rectangle to whole texels, which
// shifts a magnified picture cut by a clip or the screen edge by up to half a texel. So on that
// renderer such a draw is stretched whole into a scratch target first and its visible part copied
// unscaled, the two steps SDL itself takes for a blended scaled draw.
//
// Making a device opens SDL (SdlLibrary); when it cannot be opened, the device is not made.
//   Implemented: every RenderDevice step (clears, fills, scaled and tinted pictures, nine-slices,
//   clips, kept pictures, read-back of the screen), vsync in a window, headless capture.
//   Missing: what a phone's GPU backend would add: a lost graphics context restored (the app pausing
//   and resuming on a phone), textures kept across such a loss, and the display's cut-outs and
//   rounded corners as safe areas.

#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class SdlLibrary;
class SdlWindow;

class SdlRenderDevice : public RenderDevice {
  public:
    static Result<std::unique_ptr<SdlRenderDevice>> CreateHeadless(int width, int height);
    // The window must outlive the device. In a window EndFrame presents and then sleeps as needed so
    // frames come no faster than the display's rate (60 when unknown; a little faster with vsync, which
    // then sets the beat). Headless frames are not paced.
    static Result<std::unique_ptr<SdlRenderDevice>> CreateForWindow(SdlWindow& window);
    ~SdlRenderDevice() override;

    bool Windowed() const { return window != nullptr; }
    // True when SDL reports vsync for the renderer (it may be simulated).
    bool HasVsync() const { return vsync; }
    std::string RendererName() const;

  protected:
    PixelSize OnScreenSize() const override;
    void OnResize(int width, int height) override;
    void OnClear(Rgba8 color) override;
    void OnPresent() override;
    Result<std::unique_ptr<DeviceTexture>> OnCreateTexture(int width, int height) override;
    Status OnUpdateTexture(DeviceTexture& texture, const uint8_t* rgba) override;
    TextureRoom OnLockTexture(DeviceTexture& texture) override;
    void OnUnlockTexture(DeviceTexture& texture) override;
    void OnSetClip(const DeviceRect* clip) override;
    void OnFill(const DeviceRect& target, Rgba8 color) override;
    void OnDrawTexture(DeviceTexture& texture, const DeviceRect& source, const DeviceRect& target, Rgba8 tint,
                       Filter filter) override;
    Status OnReadPixels(const DeviceRect& rect, uint8_t* rgba) override;
    void OnSkipPresent() override;
    bool OnKeepsPixels() const override { return surface != nullptr; }

  private:
    class SdlTexture;

    SdlRenderDevice(const SdlLibrary& sdl, SDL_Renderer* renderer, SDL_Surface* surface, SdlWindow* window);
    void SetFilter(SdlTexture& texture, Filter filter);
    DeviceRect VisibleArea() const;
    bool DrawThroughScratch(SdlTexture& texture, const DeviceRect& source, const DeviceRect& target,
                            Rgba8 tint);
    SDL_Texture* Scratch(int width, int height);
    void ReleaseRenderer();

    const SdlLibrary& sdl;
    SDL_Renderer* renderer;
    SDL_Surface* surface; // headless only: the screen's pixels
    SdlWindow* window;    // windowed only
    bool software = false;
    bool vsync = false;
    bool clipping = false;
    DeviceRect clip;
    SDL_Texture* scratch = nullptr;
    PixelSize scratchSize;
    std::unique_ptr<FramePacer> pacer; // windowed only
};
