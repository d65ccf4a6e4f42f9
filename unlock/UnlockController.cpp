#include "unlock/UnlockController.h"

#include "unlock/UnlockAds.h"

#include "avatar/Layers.h"
#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalizationUI.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

#include <string>

namespace {

void ShowKey(UiText* label, Keys key) {
    if (!label) {
        return;
    }
    const Local& local = Local::getInstance();
    LocalizationUI::ShowText(*label, local.getText(key), LanguageTable::LanguageTag(local.Code()));
}

} // namespace

void UnlockController::Start() {
    Invoke("Init", kInitDelay, [this] { Init(); });
}

void UnlockController::Init() {
    if (!Layers || Layers->HasNewContent() < 0) {
        Object().SetActive(false);
    } else {
        if (Button) {
            Button->SetActive(true);
        }
        ShowKey(ButtonText, Layers->HasNewContent() == 0 ? Keys::unlockall : Keys::unlocknew);
    }
    // A development convenience: the development host has everything unlocked.
    if (DevelopmentHost()) {
        Unlock(false);
    }
}

void UnlockController::Update() {
    // Set only when the way changes: the panel follows a video that loads while it is open.
    const bool rewardLoaded = Advertising().IsRewardLoaded();
    if (shownRewardText != rewardLoaded) {
        shownRewardText = rewardLoaded;
        ShowKey(UnlockText, rewardLoaded ? Keys::unlockads : Keys::unlockgame);
    }
}

void UnlockController::StartUnlockProcess() {
    if (UnlockPanel) {
        UnlockPanel->SetActive(false);
    }
    if (FailNote) {
        FailNote->SetActive(false);
    }
    if (!Advertising().IsRewardLoaded()) {
        if (MiniGame) {
            MiniGame->SetActive(true);
        }
        return;
    }
    Advertising().ShowRewarded([this] { OnSuccessUnlock(); }, [this] { OnFailUnlock(); });
}

void UnlockController::OnSuccessUnlock() {
    Unlock(true);
}

void UnlockController::Unlock(bool earned) {
    if (Layers) {
        Layers->UnlockAll();
    }
    Log::Info("Unlock: every part of every layer is unlocked");
    if (earned && SuccessNotice) {
        SuccessNotice->SetActive(true);
    }
    Object().SetActive(false);
}

void UnlockController::OnFailUnlock() {
    if (UnlockPanel) {
        UnlockPanel->SetActive(true);
    }
    if (FailNote) {
        FailNote->SetActive(true);
    }
}

UnlockAds& UnlockController::Advertising() const {
    return Ads ? *Ads : UnlockAds::Controller();
}

bool UnlockController::DevelopmentHost() const {
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    return platform && platform->IsDevelopmentHost();
}
