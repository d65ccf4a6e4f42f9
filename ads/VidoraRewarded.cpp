#include "ads/VidoraRewarded.h"

#include "platform/ads/VidoraAds.h"
#include "platform/base/Log.h"

void VidoraRewarded::ShowAd(std::function<void()> rewarded, std::function<void()> failRewarded) {
    onRewarded.Add(std::move(rewarded));
    onFailRewarded.Add(std::move(failRewarded));
    // isLoaded stays set while the video plays.
    if (Sdk()) {
        Sdk()->Show(_adUnitId, this);
    }
}

void VidoraRewarded::ClearAllRewardedListeners() {
    onRewarded.RemoveAllListeners();
    onFailRewarded.RemoveAllListeners();
}

void VidoraRewarded::OnVidoraAdsShowComplete(const std::string& placementId,
                                             VidoraShowCompletionState state) {
    if (placementId != _adUnitId) {
        return;
    }
    // Taken out before they run: a callback may start the next show.
    CallbackList rewarded = std::move(onRewarded), failed = std::move(onFailRewarded);
    ClearAllRewardedListeners();
    if (state == VidoraShowCompletionState::Completed) {
        Log::Info("Vidora Ads Rewarded Ad Completed");
        rewarded.Invoke();
    } else {
        failed.Invoke();
    }
    LoadAd();
}

void VidoraRewarded::OnVidoraAdsShowFailure(const std::string& placementId, VidoraShowError error,
                                            const std::string& message) {
    if (placementId != _adUnitId) {
        return;
    }
    LogShowFailure(placementId, error, message);
    CallbackList failed = std::move(onFailRewarded);
    ClearAllRewardedListeners();
    failed.Invoke();
    LoadAd();
}
