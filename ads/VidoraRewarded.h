#pragma once
// VidoraRewarded: the video network's rewarded placement, the ad controller's second choice for a
// rewarded ad. Exactly one of the two callbacks handed to ShowAd runs when the video ends, and the
// listeners are then removed, so a callback never runs twice for one show.

#include "ads/CallbackList.h"
#include "ads/VidoraUnit.h"

#include <functional>

class VidoraRewarded : public VidoraUnit {
  public:
    // Placement names (settings).
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";

    void ShowAd(std::function<void()> rewarded, std::function<void()> failRewarded);
    void ClearAllRewardedListeners();

    void OnVidoraAdsShowComplete(const std::string& placementId, VidoraShowCompletionState state) override;
    void OnVidoraAdsShowFailure(const std::string& placementId, VidoraShowError error,
                                const std::string& message) override;

  protected:
    // The Android placement on every platform.
    std::string ChooseAdUnitId() const override { return _androidAdUnitId; }

  private:
    CallbackList onRewarded;
    CallbackList onFailRewarded;
};
