#pragma once
// BlankRenderDevice: a headless screen for runs that never look at it (the export command, which
// composes its pictures itself). It has a size and takes every draw and texture, as any device does,
// but keeps no pixels: a frame costs only the device's bookkeeping, and no SDL is needed. Reading its
// pixels fails.

#include "platform/base/Result.h"
#include "platform/render/RenderDevice.h"

#include <memory>

class BlankRenderDevice : public RenderDevice {
  public:
    static Result<std::unique_ptr<BlankRenderDevice>> Create(int width, int height);
    ~BlankRenderDevice() override;

  protected:
    PixelSize OnScreenSize() const override { return size; }
    void OnResize(int width, int height) override;
    void OnClear(Rgba8) override {}
    void OnPresent() override {}
    Result<std::unique_ptr<DeviceTexture>> OnCreateTexture(int width, int height) override;
    Status OnUpdateTexture(DeviceTexture&, const uint8_t*) override { return Status::Ok(); }
    void OnSetClip(const DeviceRect*) override {}
    void OnFill(const DeviceRect&, Rgba8) override {}
    void OnDrawTexture(DeviceTexture&, const DeviceRect&, const DeviceRect&, Rgba8, Filter) override {}
    Status OnReadPixels(const DeviceRect& rect, uint8_t* rgba) override;
    bool OnReadsPixels() const override { return false; }

  private:
    explicit BlankRenderDevice(PixelSize size) : size(size) {}
    PixelSize size;
};
