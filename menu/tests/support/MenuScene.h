#pragma once
// MenuScene: the menu and the more-slots button on top of the avatar tests' headless scene (a loaded
// avatar controller and a data directory that survives restarts). Objects, all under the scene root:
//   "MenuPanel" (inactive)            the menu panel
//   "SlotWindow" (inactive)           the save/load window, holding "Slots" (the slot buttons) and
//                                     "More" (the more-slots button with its SlotsUnlocker, label child
//                                     "Label")
//   "SlotTemplate" (inactive)         a UiButton with a UiImage, label child "Label"
//   "MiniGame" (inactive)             the memory game; the unlock panel and export overlay are the
//                                     avatar scene's "UnlockPanel" and "exporter"
//   "UnlockNotice" (inactive)         the notice after an unlock
// The table is the shipped English one; advertising answers from `ads`, alerts go to `dialogs`. Keys reach
// the scene through `input`, as the window's events do.

#include "avatar/tests/support/AvatarScene.h"
#include "avatar/tests/support/RecordingDialogs.h"
#include "menu/MenuController.h"
#include "menu/SlotsUnlocker.h"
#include "menu/tests/support/FakeMenuAds.h"

#include "localisation/Keys.h"

#include "platform/driver/PlatformInfo.h"
#include "platform/input/Input.h"

#include <optional>
#include <string>

class UiButton;
class UiImage;
class UiText;

class MenuScene {
  public:
    MenuScene();

    AvatarScene avatar;
    FakeMenuAds ads;
    RecordingDialogs dialogs;
    Input input;
    // Set before Start: what the device reports (none: no platform service).
    std::optional<PlatformInfo> platform;

    void Start() { avatar.Start(); }
    void Restart() { avatar.Restart(); }
    Engine& GetEngine() { return avatar.GetEngine(); }
    MenuController& Menu() { return *menu; }
    SlotsUnlocker& Unlocker() { return *unlocker; }

    // One frame with the key pressed in it.
    void PressKey(Key key);
    void Frames(int count) { avatar.GetEngine().StepFrames(count); }

    SceneObject& Object(const std::string& name) { return avatar.Object(name); }
    SceneObject& Slots() { return Object("SlotWindow/Slots"); }
    UiButton& SlotButton(int n);
    UiText& SlotLabel(int n);
    UiImage& SlotImage(int n);
    UiButton& MoreButton();
    UiText& MoreLabel();

  private:
    void Build(Layers& layers);

    MenuController* menu = nullptr;
    SlotsUnlocker* unlocker = nullptr;
};

// The English table's text of a key.
std::string EnglishText(Keys key);
