#include "ads/VidoraInterstitial.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/VidoraAds.h"
#include "platform/driver/PlatformInfo.h"

std::string VidoraInterstitial::ChooseAdUnitId() const {
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    return platform && platform->IsIos() ? _iOsAdUnitId : _androidAdUnitId;
}

void VidoraInterstitial::ShowAd() {
    Log::Info("Showing Ad: " + _adUnitId);
    if (Sdk()) {
        Sdk()->Show(_adUnitId, this);
    }
    LoadAd();
}

void VidoraInterstitial::OnVidoraAdsShowFailure(const std::string& placementId, VidoraShowError error,
                                                const std::string& message) {
    if (placementId != _adUnitId) {
        return;
    }
    LogShowFailure(placementId, error, message);
    LoadAd();
}
