#pragma once
// AdsTestEngine: an engine on the virtual clock with a screen and the test ad screen, for the desktop
// networks' tests.

#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

class FixedScreen : public Screen {
  public:
    int width = 1080, height = 1920;
    float dpi = 320;
    int Width() const override { return width; }
    int Height() const override { return height; }
    float Dpi() const override { return dpi; }
    Result<Texture> ReadPixels(int, int, int, int, TextureFormat) override { return MakeError("no pixels"); }
};

struct AdsTestEngine {
    AdsTestEngine() {
        engine.SetScreen(&screen);
        screenAds = &TestAdScreen::Build(engine.Root(), TestAdStyle{});
    }
    ~AdsTestEngine() { engine.Shutdown(); }

    FixedScreen screen;
    Engine engine;
    TestAdScreen* screenAds = nullptr;
};
