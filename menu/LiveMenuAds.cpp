#include "menu/LiveMenuAds.h"

#include "ads/AdsController.h"

#include <utility>

bool LiveMenuAds::ShowInterstitial() {
    return AdsController::i && AdsController::i->ShowInterstitial();
}

void LiveMenuAds::ShowBanner() {
    if (AdsController::i) {
        AdsController::i->ShowBanner();
    }
}

void LiveMenuAds::HideBanner() {
    if (AdsController::i) {
        AdsController::i->HideBanner();
    }
}

bool LiveMenuAds::IsRewardLoaded() const {
    return AdsController::i && AdsController::i->IsRewardLoaded();
}

bool LiveMenuAds::IsUnlockTimerStarted() const {
    return AdsController::i && AdsController::i->IsUnlockTimerStarted();
}

long long LiveMenuAds::LastRewardTime() const {
    return AdsController::i ? AdsController::i->LastRewardTime() : 0;
}

void LiveMenuAds::ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) {
    if (AdsController::i) {
        AdsController::i->ShowRewarded(std::move(rewarded), std::move(failRewarded));
    }
}
