#pragma once
// LiveMenuAds: the menu's advertising through the single AdsController::i. While no controller is
// alive, no interstitial shows, no reward is loaded and the banner calls do nothing.

#include "menu/MenuAds.h"

class LiveMenuAds : public MenuAds {
  public:
    bool ShowInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardLoaded() const override;
    bool IsUnlockTimerStarted() const override;
    long long LastRewardTime() const override;
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) override;
};
