#pragma once
// MenuController: the editor's main menu. The menu button opens and closes the menu panel (an
// interstitial on opening, the banner hidden while it is open); the save/load window has one button
// per slot ("slot1", "slot2" …), each showing the slot's preview, else its save time, else the
// empty-slot text. Rewarded videos add two slots at a time, kept under the preference "SlotsCount"
// (a stored count rewards cannot reach counts as damaged: 10 slots). A failed save or load is told
// in an alert and leaves the window open; the slot and the avatar keep what they had. The Escape key
// closes the open layers of the interface one at a time and finally quits; an open alert holds it.

#include "menu/LiveMenuAds.h"
#include "menu/SlotPreviewCache.h"

#include "platform/scene/Component.h"
#include "platform/scene/FrameTask.h"

#include <memory>
#include <string>
#include <string_view>

class Layers;
class MenuAds;
class SceneObject;
class SlotTimeFormat;
class Sprite;
class UiImage;

class MenuController : public Component {
  public:
    static constexpr int kStartSlots = 10;
    static constexpr int kDevelopmentHostSlots = 20;
    static constexpr int kSlotsPerReward = 2;
    // No more slots than this, however many rewards.
    static constexpr int kMaxSlots = 100;
    // Users of this age and younger see no more-slots button.
    static constexpr int kMoreSlotsMinimumAge = 13;
    static constexpr double kInterstitialWait = 0.1;
    static constexpr std::string_view kSlotsCountKey = "SlotsCount";

    // Scene references, set before the first frame.
    Layers* layers = nullptr;
    // One slot button: a UiButton whose object carries a UiImage and, below it, a UiText label.
    SceneObject* slotTemplate = nullptr;
    SceneObject* buttons = nullptr; // the menu panel
    SceneObject* saveLoadSlots = nullptr;
    SceneObject* saveLoadWindow = nullptr;
    SceneObject* exporter = nullptr;
    SceneObject* unlockPanel = nullptr;
    SceneObject* miniGame = nullptr;
    SceneObject* moreButton = nullptr;
    // The notice after an unlock, which Escape closes first.
    SceneObject* unlockNotice = nullptr;
    // The export's choices, opened by a long press on the export button; Escape closes it.
    SceneObject* exportChoices = nullptr;
    // The advertising calls; the live AdsController when none is set.
    MenuAds* ads = nullptr;

    int userAge = 0;
    bool save = false;
    int slotsCount = kStartSlots;
    bool hasMenuClick = false;

    MenuController();
    ~MenuController() override;

    static std::string SlotName(int n) { return "slot" + std::to_string(n); }
    // A slot count that 10 slots and whole rewards give, up to kMaxSlots.
    static bool IsReachableCount(int count);
    // False once the slots have reached kMaxSlots.
    bool CanAddSlots() const { return slotsCount + kSlotsPerReward <= kMaxSlots; }

    // Shows the more-slots button only to users older than 13, while more slots can be added.
    void UpdateAge(int age);
    void ClickMenuButton();
    void LoadSlots();
    void SaveSlots();
    void HideSlots();
    void UpdateSlots();
    void UnlockMoreSlots();
    void ClickSlotButton(const std::string& slot);
    // The last step of the Escape chain: the slot window, else the menu panel, else quit.
    void Close();

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    MenuAds& Ads();
    FrameTask ToggleMenu();
    void AddSlotButton(int n);
    void UpdateSlot(SceneObject& slot, int n);
    void ShowFace(UiImage* image, std::shared_ptr<Sprite> sprite);
    bool IsPreviewCurrent(const std::string& name) const;
    std::string SaveTimeText(const std::string& avatarFile);
    void OnEscape();

    LiveMenuAds liveAds;
    SlotPreviewCache previews;
    std::unique_ptr<SlotTimeFormat> timeFormat;
};
