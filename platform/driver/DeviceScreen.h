#pragma once
// DeviceScreen: the Screen service over a RenderDevice: its size is the device's screen, its dots
// per inch are given (the window's display or the command line), and reading pixels copies the
// frame just drawn into a new texture, bottom row first as textures keep their rows.

#include "platform/render/RenderDevice.h"
#include "platform/scene/Screen.h"

class DeviceScreen : public Screen {
  public:
    DeviceScreen(RenderDevice& device, float dpi) : device(device), dpi(dpi) {}

    int Width() const override { return device.ScreenSize().width; }
    int Height() const override { return device.ScreenSize().height; }
    float Dpi() const override { return dpi; }
    void SetDpi(float value) { dpi = value; }
    // Fails when the rectangle is empty or leaves the screen.
    Result<Texture> ReadPixels(int x, int y, int width, int height, TextureFormat format) override;

  private:
    RenderDevice& device;
    float dpi;
};
