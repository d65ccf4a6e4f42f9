#pragma once
// FakeUnlockAds: advertising as the unlock tests want it: a video is loaded when they say so, the
// callbacks of a shown video wait until the test finishes it, and interstitial requests are counted.

#include "unlock/UnlockAds.h"

#include <functional>
#include <utility>

class FakeUnlockAds : public UnlockAds {
  public:
    bool rewardLoaded = false;
    int rewardedShown = 0;
    int interstitials = 0;

    bool IsRewardLoaded() const override { return rewardLoaded; }
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) override {
        ++rewardedShown;
        onRewarded = std::move(rewarded);
        onFailed = std::move(failRewarded);
    }
    void ShowInterstitial() override { ++interstitials; }

    // The shown video ends: watched to the end or not.
    void FinishVideo(bool completed) {
        auto call = completed ? std::exchange(onRewarded, {}) : std::exchange(onFailed, {});
        onRewarded = onFailed = {};
        if (call) {
            call();
        }
    }

  private:
    std::function<void()> onRewarded;
    std::function<void()> onFailed;
};
