#pragma once
// AdsController: the one place through which the app reaches advertising, as the single instance
// AdsController::i. No ad network is wired in yet: it shows no interstitial, moves no banner and
// keeps no banner area.

#include "platform/Component.h"

class AdsController : public Component {
  public:
    // The live controller: set when one awakes, cleared when that one is destroyed. Callers skip
    // advertising while it is null.
    static AdsController* i;

    // Shows an interstitial when one is loaded; returns whether one was shown (never, for now).
    bool ShowInterstitial();
    // The screen size changed: the banner is to be re-made for the new width (no banner yet).
    void OnRotate();
    // The height in screen pixels of the banner area at the bottom of the screen (none yet).
    float GetBannerHeight() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
