#include "ads/VidoraUnit.h"

#include "platform/ads/VidoraAds.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

void VidoraUnit::Awake() {
    _adUnitId = ChooseAdUnitId();
    sdk = GetEngine().FindService<VidoraAds>();
}

void VidoraUnit::OnDestroy() {
    if (sdk) {
        sdk->RemoveListener(static_cast<VidoraLoadListener*>(this));
        sdk->RemoveListener(static_cast<VidoraShowListener*>(this));
    }
}

void VidoraUnit::Update() {
    const Clock& clock = GetEngine().Time();
    if (retry.Due(clock.FrameCount(), clock.PreciseTime())) {
        retry.Started();
        LoadAd();
    }
}

void VidoraUnit::LoadAd() {
    Log::Info("Loading Ad: " + _adUnitId);
    isLoaded = false;
    if (sdk) {
        sdk->Load(_adUnitId, this);
    }
}

void VidoraUnit::OnVidoraAdsAdLoaded(const std::string& placementId) {
    if (placementId != _adUnitId) {
        return;
    }
    isLoaded = true;
    retry.Succeeded();
    Log::Info("Ad Loaded: " + placementId);
}

void VidoraUnit::OnVidoraAdsFailedToLoad(const std::string& placementId, VidoraLoadError error,
                                         const std::string& message) {
    if (placementId != _adUnitId) {
        return;
    }
    Log::Info("Error loading Ad Unit: " + placementId + " - " + std::string(VidoraName(error)) + " - " +
              message);
    const Clock& clock = GetEngine().Time();
    retry.Failed(clock.FrameCount(), clock.PreciseTime());
}

void VidoraUnit::LogShowFailure(const std::string& placementId, VidoraShowError error,
                                const std::string& message) {
    Log::Info("Error showing Ad Unit " + placementId + ": " + std::string(VidoraName(error)) + " - " +
              message);
}
