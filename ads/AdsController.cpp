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
