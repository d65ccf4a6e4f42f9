#pragma once
// VidoraUnit: one placement of the video ad SDK that keeps itself loaded: the loading half shared by
// the rewarded and the interstitial unit. A failed load is tried again on a later frame, with a wait
// that grows (LoadRetry), never inside the SDK's answer.

#include "ads/LoadRetry.h"
#include "platform/ads/VidoraListeners.h"
#include "platform/scene/Component.h"

#include <string>

class VidoraAds;

class VidoraUnit : public Component, public VidoraLoadListener, public VidoraShowListener {
  public:
    bool IsLoaded() const { return isLoaded; }
    // Starts a load of the placement.
    void LoadAd();
    const std::string& AdUnitId() const { return _adUnitId; }
    const LoadRetry& Retry() const { return retry; }

    void OnVidoraAdsAdLoaded(const std::string& placementId) override;
    void OnVidoraAdsFailedToLoad(const std::string& placementId, VidoraLoadError error,
                                 const std::string& message) override;
    void OnVidoraAdsShowStart(const std::string&) override {}
    void OnVidoraAdsShowClick(const std::string&) override {}

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The placement this unit uses on the running platform.
    virtual std::string ChooseAdUnitId() const = 0;
    VidoraAds* Sdk() const { return sdk; }
    // The show failure's log line (both units write the same).
    void LogShowFailure(const std::string& placementId, VidoraShowError error, const std::string& message);

    std::string _adUnitId;
    bool isLoaded = false;

  private:
    VidoraAds* sdk = nullptr;
    LoadRetry retry;
};
