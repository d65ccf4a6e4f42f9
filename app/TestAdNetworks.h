#pragma once
// TestAdNetworks: the desktop test networks behind the two ad SDKs, as the command line chose them.
// The video network always runs; the display network only when the app runs as a phone (android or
// ios), since off the phones the app neither makes nor asks anything of it. Their ads draw on a test
// ad screen above the editor in the theme's colours, and UI scripts end them with "ad" commands.

#include "platform/ads/desktop/DesktopKorvelAds.h"
#include "platform/ads/desktop/DesktopVidoraAds.h"
#include "platform/base/Result.h"

#include <cstdint>
#include <memory>
#include <string>

class Engine;
class TestAdScreen;

class TestAdNetworks {
  public:
    TestAdNetworks(bool phone, DisplayAdsMode display, VideoAdsMode video, std::uint32_t seed);

    void ProvideTo(Engine& engine);
    // Builds the screen the ads draw on; after the scene, so that it lies above it.
    void BuildScreen(Engine& engine);
    // A UI script's "ad" command.
    Status Act(const std::string& action);

  private:
    std::unique_ptr<DesktopKorvelAds> display;
    std::unique_ptr<DesktopVidoraAds> video;
    TestAdScreen* screen = nullptr;
};
