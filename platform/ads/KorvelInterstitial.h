#pragma once
// KorvelInterstitial: a full-screen interstitial of the display ad SDK, made from a unit id. Show
// takes the loaded ad on screen; the next one needs a new LoadAd.

#include "platform/ads/KorvelAdRequest.h"

class KorvelInterstitial {
  public:
    virtual ~KorvelInterstitial() = default;

    virtual void LoadAd(const KorvelAdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};
