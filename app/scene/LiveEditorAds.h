#pragma once
// LiveEditorAds: the avatar's and the export's advertising through the single AdsController::i. While
// no controller is alive, no interstitial shows and no banner takes room. It holds no state, so one
// answer serves every scene.

#include "avatar/AvatarAds.h"
#include "export/ExportAds.h"

class LiveEditorAds : public AvatarAds, public ExportAds {
  public:
    static LiveEditorAds& Controller();

    void ShowInterstitial() override;
    void OnRotate() override;
    float GetBannerHeight() const override;
};
