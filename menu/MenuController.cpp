#include "menu/MenuController.h"

#include "menu/MenuAds.h"
#include "menu/SlotPreview.h"
#include "menu/SlotTimeFormat.h"

#include "avatar/FailureAlert.h"
#include "avatar/Layers.h"
#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalizationUI.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/native/NativeDialogs.h"
#include "platform/pictures/Sprite.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/DeviceLanguage.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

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
        const int stored = GetEngine().Preferences().GetInt(kSlotsCountKey, slotsCount);
        if (IsReachableCount(stored)) {
            slotsCount = stored;
        } else {
            Log::Warning("Preference " + std::string(kSlotsCountKey) + " = " + std::to_string(stored) +
                         " is no slot count that rewards reach (" + std::to_string(kStartSlots) + " to " +
                         std::to_string(kMaxSlots) + " in steps of " + std::to_string(kSlotsPerReward) +
                         "): damaged, " + std::to_string(kStartSlots) + " slots");
        }
    }
    for (int n = 1; n <= slotsCount; ++n) {
        AddSlotButton(n);
    }
    UpdateAge(userAge);
}

bool MenuController::IsReachableCount(int count) {
    return count >= kStartSlots && count <= kMaxSlots && (count - kStartSlots) % kSlotsPerReward == 0;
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
        // With the most slots there are, the button could only ever be locked.
        moreButton->SetActive(age > kMoreSlotsMinimumAge && CanAddSlots());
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
    UiImage* image = button ? button->GetComponent<UiImage>() : nullptr;
    if (data.Exists(avatarFile)) {
        // The preview is a cache of the avatar's picture: one older than the avatar file shows another
        // avatar (a save cut short before its preview was written).
        const bool current = IsPreviewCurrent(name);
        Result<std::shared_ptr<Sprite>> preview =
            current ? previews.Get(data, name) : Result<std::shared_ptr<Sprite>>(MakeError("out of date"));
        if (preview && image) {
            ShowFace(image, *preview);
        } else {
            if (!preview && data.Exists(name + SlotPreview::kExtension)) {
                if (current) {
                    Log::Warning("Slot preview not shown: " + preview.error());
                } else {
                    Log::Info("Slot preview " + name + SlotPreview::kExtension +
                              " is older than its avatar: the save time is shown");
                }
            }
            ShowFace(image, nullptr);
            label = SaveTimeText(avatarFile);
        }
    } else {
        ShowFace(image, nullptr);
        label = Local::getInstance().getText(Keys::emptyslot);
        if (!save && button) {
            button->SetInteractable(false);
        }
    }
    if (UiText* text = slot.GetComponentInChildren<UiText>(true)) {
        LocalizationUI::ShowText(*text, label, LanguageTable::LanguageTag(Local::getInstance().Code()));
    }
}

// A slot without a current preview shows the template's plain face, not a picture of what it held.
void MenuController::ShowFace(UiImage* image, std::shared_ptr<Sprite> sprite) {
    if (!image) {
        return;
    }
    if (!sprite) {
        const UiImage* plain = slotTemplate ? slotTemplate->GetComponent<UiImage>() : nullptr;
        sprite = plain ? plain->sprite() : nullptr;
    }
    if (image->sprite() != sprite) {
        image->SetSprite(std::move(sprite));
    }
}

bool MenuController::IsPreviewCurrent(const std::string& name) const {
    const DataDirectory& data = GetEngine().Data();
    Result<std::string> preview = data.Join(name + SlotPreview::kExtension);
    Result<std::string> avatar = data.Join(name + kAvatarExtension);
    if (!preview || !avatar) {
        return false;
    }
    std::error_code previewError, avatarError;
    const auto previewTime = std::filesystem::last_write_time(*preview, previewError);
    const auto avatarTime = std::filesystem::last_write_time(*avatar, avatarError);
    return !previewError && !avatarError && previewTime >= avatarTime;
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
        Status done = save ? layers->SaveAvatar(slot) : layers->LoadSlot(slot);
        if (save || !done) {
            UpdateSlots();
        }
        if (!done) {
            // The window stays open over the alert: the user may choose another slot.
            FailureAlert::Show(GetEngine(), save ? Keys::notsaved : Keys::notloaded,
                               save ? Keys::slotsavefailed : Keys::slotloadfailed, done.error());
            return;
        }
    }
    Hide(buttons);
    Hide(saveLoadWindow);
    Ads().ShowBanner();
}

void MenuController::UnlockMoreSlots() {
    if (!CanAddSlots()) {
        Log::Warning("No more slots are added: " + std::to_string(slotsCount) + " is the most there are");
        return;
    }
    const int oldCount = slotsCount;
    slotsCount += kSlotsPerReward;
    GetEngine().Preferences().SetInt(kSlotsCountKey, slotsCount);
    for (int n = oldCount + 1; n <= slotsCount; ++n) {
        AddSlotButton(n);
    }
    UpdateSlots();
    UpdateAge(userAge);
}

void MenuController::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (input && input->GetKeyDown(Key::Escape)) {
        OnEscape();
    }
}

// An alert on screen is answered by its own buttons: what lies behind it is left as it is, as its
// shade leaves it to taps, so the key cannot close the window the alert speaks of, nor quit.
void MenuController::OnEscape() {
    const NativeDialogs* dialogs = GetEngine().FindService<NativeDialogs>();
    if (dialogs && dialogs->OpenCount() > 0) {
        return;
    }
    if (IsActive(unlockNotice)) {
        unlockNotice->SetActive(false);
    } else if (IsActive(miniGame)) {
        miniGame->SetActive(false);
    } else if (IsActive(unlockPanel)) {
        unlockPanel->SetActive(false);
    } else if (IsActive(exporter)) {
        // An export is running: it finishes first.
    } else if (IsActive(exportChoices)) {
        exportChoices->SetActive(false);
    } else {
        Close();
    }
}

void MenuController::Close() {
    if (IsActive(saveLoadWindow)) {
        saveLoadWindow->SetActive(false);
    } else if (IsActive(buttons)) {
        // As the panel's own Close button does: the banner comes back with the editor.
        buttons->SetActive(false);
        Ads().ShowBanner();
    } else {
        GetEngine().Quit();
    }
}
