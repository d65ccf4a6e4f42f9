#pragma once
// VidoraInterstitial: the video network's interstitial placement, the ad controller's second choice
// for an interstitial. A show starts the next load at once, so IsLoaded is false from then on.

#include "ads/VidoraUnit.h"

class VidoraInterstitial : public VidoraUnit {
  public:
    // Placement names (settings).
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";

    void ShowAd();

    void OnVidoraAdsShowComplete(const std::string&, VidoraShowCompletionState) override {}
    void OnVidoraAdsShowFailure(const std::string& placementId, VidoraShowError error,
                                const std::string& message) override;

  protected:
    std::string ChooseAdUnitId() const override;
};
