/*
 * Passes each call on to AdsController::i, looked up anew every time, so the controller may appear
 * after a scene has taken this object.
 */
#include "app/scene/LiveEditorAds.h"

#include "ads/AdsController.h"

LiveEditorAds& LiveEditorAds::Controller() {
    // Created at the first call and kept until the program ends.
    static LiveEditorAds controller;
    return controller;
}

void LiveEditorAds::ShowInterstitial() {
    if (AdsController::i) {
        AdsController::i->ShowInterstitial();
    }
}

void LiveEditorAds::OnRotate() {
    if (AdsController::i) {
        AdsController::i->OnRotate();
    }
}

float LiveEditorAds::GetBannerHeight() const {
    return AdsController::i ? AdsController::i->GetBannerHeight() : 0;
}
