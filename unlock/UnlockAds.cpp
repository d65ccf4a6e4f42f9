#include "unlock/UnlockAds.h"

#include "ads/AdsController.h"

namespace {

class ControllerAds : public UnlockAds {
  public:
    bool IsRewardLoaded() const override { return AdsController::i && AdsController::i->IsRewardLoaded(); }
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) override {
        if (AdsController::i) {
            AdsController::i->ShowRewarded(std::move(rewarded), std::move(failRewarded));
        }
    }
    void ShowInterstitial() override {
        if (AdsController::i) {
            AdsController::i->ShowInterstitial();
        }
    }
};

} // namespace

UnlockAds& UnlockAds::Controller() {
    static ControllerAds controller;
    return controller;
}
