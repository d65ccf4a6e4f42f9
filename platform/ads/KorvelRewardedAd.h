#pragma once
// KorvelRewardedAd: a rewarded video of the display ad SDK, made from a unit id. A show raises
// OnAdOpening, then OnUserEarnedReward when the video ran to its end, then OnAdClosed when the user
// leaves it (the reward always before the close). Notices come on the frame loop's thread, never
// inside the call that caused them.

#include "platform/ads/AdEvent.h"
#include "platform/ads/KorvelAdRequest.h"

#include <string>

struct KorvelReward {
    std::string type;
    double amount = 0;
};

class KorvelRewardedAd {
  public:
    virtual ~KorvelRewardedAd() = default;

    virtual void LoadAd(const KorvelAdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<const KorvelReward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;
};
