#pragma once
// MenuAds: the advertising calls the menu and the more-slots button make. The app answers them with
// the live AdsController (LiveMenuAds); tests put a double of their own in its place.

#include <functional>

class MenuAds {
  public:
    virtual ~MenuAds() = default;

    // True when an interstitial was shown.
    virtual bool ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardLoaded() const = 0;
    // The cool-down after the last reward runs; LastRewardTime is that reward's Unix time.
    virtual bool IsUnlockTimerStarted() const = 0;
    virtual long long LastRewardTime() const = 0;
    // Later calls exactly one of the two (none when nothing is loaded).
    virtual void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) = 0;
};
