#pragma once
// KorvelBannerView: a banner of the display ad SDK, made from a unit id, a size and a screen position.
// A loaded banner shows unless hidden; the SDK may load it again by itself (a refresh), which raises
// OnAdLoaded once more. Notices come on the frame loop's thread, never inside the call that caused them.

#include "platform/ads/AdEvent.h"
#include "platform/ads/KorvelAdRequest.h"

#include <string>

enum class KorvelAdSize {
    SmartBanner, // the full screen width, as tall as the screen's height class asks
};

// Bottom-centre, or flush with the screen's left or right edge.
enum class KorvelAdPosition { Bottom, BottomLeft, BottomRight };

class KorvelBannerView {
  public:
    virtual ~KorvelBannerView() = default;

    virtual void LoadAd(const KorvelAdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner from the screen for good; no notice follows.
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad; // the SDK's message
    AdEvent<> OnAdOpening;                        // the user tapped the banner
};
