#pragma once
// UnlockAds: the advertising the unlock flow and the memory game ask for. The app's answers come
// from the live ad controller (AdsController::i); tests hand the components an answer of their own.

#include <functional>

class UnlockAds {
  public:
    virtual ~UnlockAds() = default;

    virtual bool IsRewardLoaded() const = 0;
    // Later calls exactly one of the two, or neither when no video is loaded.
    virtual void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) = 0;
    virtual void ShowInterstitial() = 0;

    // Forwards to AdsController::i; without a live controller there is no video and no interstitial.
    static UnlockAds& Controller();
};
