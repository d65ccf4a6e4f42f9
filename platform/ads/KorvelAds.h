#pragma once
// KorvelAds: the display ad SDK (banners, interstitials and rewarded videos), as the app reaches it
// through the engine's services. The caller owns what it makes; an object's pending notices go with it.

#include "platform/ads/KorvelBannerView.h"
#include "platform/ads/KorvelInterstitial.h"
#include "platform/ads/KorvelRewardedAd.h"

#include <memory>
#include <string>

class KorvelAds {
  public:
    virtual ~KorvelAds() = default;

    virtual std::unique_ptr<KorvelBannerView> CreateBannerView(const std::string& unitId, KorvelAdSize size,
                                                               KorvelAdPosition position) = 0;
    virtual std::unique_ptr<KorvelInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<KorvelRewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};
