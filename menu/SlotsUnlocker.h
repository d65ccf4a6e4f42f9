#pragma once
// SlotsUnlocker: the more-slots button. It is unlocked while a rewarded video is loaded; a tap locks
// it and plays the video, whose completion gives the menu two more slots. During the cool-down after
// a reward it stays locked and its label counts the seconds down; with the most slots there are it
// stays locked. Refreshed at every fixed step.

#include "menu/LiveMenuAds.h"

#include "platform/scene/Component.h"

#include <string>

class Layers;
class MenuAds;
class MenuController;
class UiButton;
class UiText;

class SlotsUnlocker : public Component {
  public:
    static constexpr long long kCoolDownSeconds = 60;

    // Scene references, set before the first frame.
    UiButton* MoreSlots = nullptr;
    UiText* MoreSlotsText = nullptr;
    ::Layers* Layers = nullptr;
    ::MenuController* MenuController = nullptr;
    // The advertising calls; the live AdsController when none is set.
    MenuAds* ads = nullptr;

    std::string lockText;
    std::string unlockText;

    void OnClick();
    void UnlockButton();
    void LockButton();

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    MenuAds& Ads();
    void ShowLabel(const std::string& text);

    LiveMenuAds liveAds;
};
