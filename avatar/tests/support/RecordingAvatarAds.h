#pragma once
// RecordingAvatarAds: stands in for the app's advertising and records what the avatar controller asks
// of it; the banner is as high as a test says (none at first).

#include "avatar/AvatarAds.h"

class RecordingAvatarAds : public AvatarAds {
  public:
    int interstitials = 0;
    int rotations = 0;
    float bannerHeight = 0;

    void ShowInterstitial() override { ++interstitials; }
    void OnRotate() override { ++rotations; }
    float GetBannerHeight() const override { return bannerHeight; }
};
