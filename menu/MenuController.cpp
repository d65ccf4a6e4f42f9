#include "menu/MenuController.h"

#include "menu/MenuAds.h"
#include "menu/SlotPreview.h"
#include "menu/SlotTimeFormat.h"

#include "avatar/Layers.h"
#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalizationUI.h"

#include "platform/Awaitables.h"
#include "platform/DataDirectory.h"
#include "platform/DeviceLanguage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <cstdint>

namespace {

constexpr const char* kAvatarExtension = ".avatar";

// Shown on screen: a panel under a hidden parent (the unlock offer once everything is unlocked) is
// not open, whatever its own flag says.
bool IsActive(const SceneObject* object) {
    return object && object->ActiveInHierarchy();
}

void Hide(SceneObject* object) {
    if (object) {
        object->SetActive(false);
    }
}

} // namespace

MenuController::MenuController() = default;
MenuController::~MenuController() = default;

MenuAds& MenuController::Ads() {
    return ads ? *ads : liveAds;
}

void MenuController::Awake() {
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    if (platform && platform->IsDevelopmentHost()) {
        slotsCount = kDevelopmentHostSlots;
    } else {
        slotsCount = GetEngine().Preferences().GetInt(kSlotsCountKey, slotsCount);
    }
    for (int n = 1; n <= slotsCount; ++n) {
        AddSlotButton(n);
    }
    UpdateAge(userAge);
}

void MenuController::AddSlotButton(int n) {
    if (!slotTemplate || !saveLoadSlots) {
        return;
    }
    SceneObject& slot = slotTemplate->Clone(*saveLoadSlots);
    slot.SetName(SlotName(n));
    slot.SetActive(true);
    if (UiButton* button = slot.GetComponentInChildren<UiButton>(true)) {
        button->AddClickListener([this, name = SlotName(n)] { ClickSlotButton(name); });
    }
}

void MenuController::UpdateAge(int age) {
    userAge = age;
    if (moreButton) {
        moreButton->SetActive(age > kMoreSlotsMinimumAge);
    }
}

void MenuController::ClickMenuButton() {
    if (hasMenuClick) {
        return;
    }
    hasMenuClick = true;
    StartTask(ToggleMenu());
}

FrameTask MenuController::ToggleMenu() {
    if (IsActive(buttons)) {
        Ads().ShowBanner();
    } else {
        const bool shown = Ads().ShowInterstitial();
        Ads().HideBanner();
        if (shown) {
            co_await WaitSeconds(kInterstitialWait);
        }
    }
    Hide(saveLoadWindow);
    if (buttons) {
        buttons->SetActive(!buttons->ActiveSelf());
    }
    hasMenuClick = false;
}

void MenuController::OnDisable() {
    // The toggle task stops with this object; a flag left set would ignore every later tap.
    hasMenuClick = false;
}

void MenuController::LoadSlots() {
    save = false;
    if (saveLoadWindow) {
        saveLoadWindow->SetActive(true);
    }
    UpdateSlots();
}

void MenuController::SaveSlots() {
    save = true;
    if (saveLoadWindow) {
        saveLoadWindow->SetActive(true);
    }
    UpdateSlots();
}

void MenuController::HideSlots() {
    Hide(saveLoadWindow);
}

void MenuController::UpdateSlots() {
    if (!saveLoadSlots) {
        return;
    }
    int n = 0;
    for (std::size_t i = 0; i < saveLoadSlots->ChildCount(); ++i) {
        SceneObject& slot = saveLoadSlots->Child(i);
        if (!slot.IsDestroyed()) {
            UpdateSlot(slot, ++n);
        }
    }
}

void MenuController::UpdateSlot(SceneObject& slot, int n) {
    const DataDirectory& data = GetEngine().Data();
    const std::string name = SlotName(n);
    const std::string avatarFile = name + kAvatarExtension;
    UiButton* button = slot.GetComponentInChildren<UiButton>(true);
    if (button) {
        button->SetInteractable(true);
    }
    std::string label;
    if (data.Exists(avatarFile)) {
        Result<std::shared_ptr<Sprite>> preview = previews.Get(data, name);
        UiImage* image = button ? button->GetComponent<UiImage>() : nullptr;
        if (preview && image) {
            image->SetSprite(*preview);
        } else {
            if (!preview && data.Exists(name + SlotPreview::kExtension)) {
                Log::Warning("Slot preview not shown: " + preview.error());
            }
            label = SaveTimeText(avatarFile);
        }
    } else {
        label = Local::getInstance().getText(Keys::emptyslot);
        if (!save && button) {
            button->SetInteractable(false);
        }
    }
    if (UiText* text = slot.GetComponentInChildren<UiText>(true)) {
        LocalizationUI::ShowText(*text, label, LanguageTable::LanguageTag(Local::getInstance().Code()));
    }
}

std::string MenuController::SaveTimeText(const std::string& avatarFile) {
    Result<std::int64_t> written = GetEngine().Data().LastWriteTime(avatarFile);
    if (!written) {
        Log::Warning("Slot save time unknown: " + written.error());
        return "";
    }
    if (!timeFormat) {
        const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
        const std::string language = platform ? DeviceLanguage::CodeOf(platform->Language()) : "";
        timeFormat = std::make_unique<SlotTimeFormat>(language, platform ? platform->RegionCode() : "");
    }
    return timeFormat->Format(*written);
}

void MenuController::ClickSlotButton(const std::string& slot) {
    if (layers) {
        if (save) {
            layers->SaveAvatar(slot);
            UpdateSlots();
        } else {
            layers->LoadAvatar(true, slot);
        }
    }
    Hide(buttons);
    Hide(saveLoadWindow);
    Ads().ShowBanner();
}

void MenuController::UnlockMoreSlots() {
    const int oldCount = slotsCount;
    slotsCount += kSlotsPerReward;
    GetEngine().Preferences().SetInt(kSlotsCountKey, slotsCount);
    for (int n = oldCount + 1; n <= slotsCount; ++n) {
        AddSlotButton(n);
    }
    UpdateSlots();
}

void MenuController::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (input && input->GetKeyDown(Key::Escape)) {
        OnEscape();
    }
}

void MenuController::OnEscape() {
    if (IsActive(miniGame)) {
        miniGame->SetActive(false);
    } else if (IsActive(unlockPanel)) {
        unlockPanel->SetActive(false);
    } else if (IsActive(exporter)) {
        // An export is running: it finishes first.
    } else {
        Close();
    }
}

void MenuController::Close() {
    if (IsActive(saveLoadWindow)) {
        saveLoadWindow->SetActive(false);
    } else if (IsActive(buttons)) {
        buttons->SetActive(false);
    } else {
        GetEngine().Quit();
    }
}
