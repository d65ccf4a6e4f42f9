#include "ads/AdsController.h"

#include "platform/Log.h"

AdsController* AdsController::i = nullptr;

void AdsController::Awake() {
    if (i) {
        Log::Error("Too many ads");
    }
    i = this;
}

void AdsController::OnDestroy() {
    if (i == this) {
        i = nullptr;
    }
}

bool AdsController::ShowInterstitial() {
    Log::Info("Interstitial not shown: no ad network in this build");
    return false;
}

void AdsController::OnRotate() {}

float AdsController::GetBannerHeight() const {
    return 0;
}

bool AdsController::IsRewardLoaded() const {
    return false;
}

void AdsController::ShowRewarded(std::function<void()>, std::function<void()>) {}

bool AdsController::IsUnlockTimerStarted() const {
    return false;
}

long long AdsController::LastRewardTime() const {
    return 0;
}

void AdsController::ShowBanner() {}

void AdsController::HideBanner() {}

void AdsController::StartAds() {}
