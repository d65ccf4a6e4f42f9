#pragma once
// OfflineBanners: what the ad controller asks of the app's own self-promotion banners, which take the
// banner area whenever the network banner is absent.

#include "ads/AdPosition.h"

class OfflineBanners {
  public:
    virtual ~OfflineBanners() = default;

    // Shows a banner `height` canvas units tall at `position`.
    virtual void ShowBanner(int height, AdPosition position) = 0;
    virtual void HideBanner() = 0;
    // Banners for older users than `age` are left out; the stored configuration is applied again.
    virtual void SetUserAge(int age) = 0;
};
