#include "menu/SlotsUnlocker.h"

#include "menu/MenuController.h"

#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalizationUI.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

MenuAds& SlotsUnlocker::Ads() {
    return ads ? *ads : liveAds;
}

void SlotsUnlocker::Start() {
    lockText = Local::getInstance().getText(Keys::getmoreslotslocked);
    unlockText = Local::getInstance().getText(Keys::getmoreslots);
    LockButton();
}

void SlotsUnlocker::ShowLabel(const std::string& text) {
    if (MoreSlotsText && MoreSlotsText->text() != text) {
        LocalizationUI::ShowText(*MoreSlotsText, text,
                                 LanguageTable::LanguageTag(Local::getInstance().Code()));
    }
}

void SlotsUnlocker::LockButton() {
    ShowLabel(lockText);
    if (MoreSlots) {
        MoreSlots->SetInteractable(false);
    }
}

void SlotsUnlocker::UnlockButton() {
    ShowLabel(unlockText);
    if (MoreSlots) {
        MoreSlots->SetInteractable(true);
    }
}

void SlotsUnlocker::OnClick() {
    if (!Ads().IsRewardLoaded() || Ads().IsUnlockTimerStarted() ||
        (MenuController && !MenuController->CanAddSlots())) {
        return;
    }
    LockButton();
    ::MenuController* menu = MenuController;
    Ads().ShowRewarded(
        [menu] {
            if (menu) {
                menu->UnlockMoreSlots();
            }
        },
        [] {});
}

// During the cool-down the button stays locked, even with the next video loaded: a tap then would
// start a second reward at once.
void SlotsUnlocker::FixedUpdate() {
    if (Ads().IsUnlockTimerStarted()) {
        const long long now = GetEngine().Time().UnixSeconds();
        ShowLabel(std::to_string(Ads().LastRewardTime() + kCoolDownSeconds - now));
        if (MoreSlots) {
            MoreSlots->SetInteractable(false);
        }
    } else if (MenuController && !MenuController->CanAddSlots()) {
        LockButton();
    } else if (Ads().IsRewardLoaded()) {
        UnlockButton();
    } else {
        LockButton();
    }
}
