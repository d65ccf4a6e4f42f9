/*
 * Starts the ads through the shared controller, or does nothing without one.
 */
#include "app/scene/AdsAutoStart.h"

#include "ads/AdsController.h"

void AdsAutoStart::Start() {
    if (AdsController::i) {
        AdsController::i->StartAds();
    }
}
