#pragma once
// AvatarAds: the advertising the avatar controller asks for: an interstitial before a random avatar,
// a new banner when the screen turns, and the banner's height to lay the tab view out above. The
// scene hands Layers the app's answer (the live ad controller); with none set, no ad shows and no
// banner takes room.

class AvatarAds {
  public:
    virtual ~AvatarAds() = default;

    virtual void ShowInterstitial() = 0;
    virtual void OnRotate() = 0;
    // In screen pixels; 0 while no banner shows.
    virtual float GetBannerHeight() const = 0;
};
