#pragma once
// FakeMenuAds: the advertising double of the menu tests. Each answer is a field the test sets; calls
// are counted, and a shown rewarded video keeps its two outcomes until the test picks one.

#include "menu/MenuAds.h"

#include <functional>
#include <utility>

class FakeMenuAds : public MenuAds {
  public:
    bool interstitialLoaded = false;
    bool rewardLoaded = false;
    bool timerStarted = false;
    long long lastRewardTime = 0;

    int interstitialsShown = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    int rewardedShows = 0;
    std::function<void()> pendingRewarded;
    std::function<void()> pendingFailed;

    bool ShowInterstitial() override {
        if (interstitialLoaded) {
            ++interstitialsShown;
        }
        return interstitialLoaded;
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    bool IsRewardLoaded() const override { return rewardLoaded; }
    bool IsUnlockTimerStarted() const override { return timerStarted; }
    long long LastRewardTime() const override { return lastRewardTime; }
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) override {
        ++rewardedShows;
        pendingRewarded = std::move(rewarded);
        pendingFailed = std::move(failRewarded);
    }

    // The video ran to its end (or was cut short): its outcome arrives, as the ad network sends it.
    void CompleteVideo() { std::exchange(pendingRewarded, nullptr)(); }
    void FailVideo() { std::exchange(pendingFailed, nullptr)(); }
};
