#pragma once
// AdsController: the one place through which the app reaches advertising, as the single instance
// AdsController::i. No ad network is wired in yet: it shows no interstitial, moves no banner and
// keeps no banner area.

#include "platform/Component.h"

#include <functional>

class AdsController : public Component {
  public:
    // The live controller: set when one awakes, cleared when that one is destroyed. Callers skip
    // advertising while it is null.
    static AdsController* i;

    // Shows an interstitial when one is loaded; returns whether one was shown (never, for now).
    bool ShowInterstitial();
    // Whether a rewarded video is ready to show (never, for now).
    bool IsRewardLoaded() const;
    // Shows a rewarded video; later exactly one of the two callbacks runs. Does nothing (and runs
    // neither) when nothing is loaded.
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded);
    // Whether the cool-down after the last reward runs, and when that reward was granted (Unix seconds).
    bool IsUnlockTimerStarted() const;
    long long LastRewardTime() const;
    // The bottom banner while the menu closes and opens (no banner yet).
    void ShowBanner();
    void HideBanner();
    // Consent is settled: the ad networks may be asked for ads from now on.
    void StartAds();
    // The screen size changed: the banner is to be re-made for the new width (no banner yet).
    void OnRotate();
    // The height in screen pixels of the banner area at the bottom of the screen (none yet).
    float GetBannerHeight() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
