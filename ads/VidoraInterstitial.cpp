#include "ads/VidoraInterstitial.h"

#include "platform/ads/VidoraAds.h"
#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/scene/Engine.h"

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
