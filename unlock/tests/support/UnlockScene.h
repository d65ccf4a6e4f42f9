#pragma once
// UnlockScene: the avatar test scene (AvatarScene, standard catalogue: every layer but the
// background starts with parts locked) with the unlock interface and a memory game of kCards cards
// over kPictures pictures named "card_0" …, on the virtual clock with seed 1:
//   "Unlock"              UnlockController; children "Button" (inactive) with its label,
//                         "UnlockPanel" (inactive, the panel locked tiles open) with its text
//                         and its "FailNote" (inactive)
//   "SuccessNotice"       the message after an earned unlock (inactive)
//   "MiniGame"            MemoryGameController (inactive), children "Card 0" … with MemoryGameCard
//   "Timer"               the game's timer label
// Advertising comes from `ads`.

#include "unlock/MemoryGameCard.h"
#include "unlock/MemoryGameController.h"
#include "unlock/UnlockController.h"
#include "unlock/tests/support/FakeUnlockAds.h"

#include "avatar/tests/support/AvatarScene.h"

#include "platform/driver/PlatformInfo.h"

#include <memory>

#include <string>
#include <vector>

class UiText;

class UnlockScene {
  public:
    static constexpr int kCards = 12;
    static constexpr int kPictures = 20;
    // The texts the scene's table gives the unlock keys.
    static constexpr const char* kUnlockAll = "Unlock all";
    static constexpr const char* kUnlockNew = "Unlock new items";
    static constexpr const char* kUnlockAds = "Watch a video";
    static constexpr const char* kUnlockGame = "Play the game";

    UnlockScene();

    AvatarScene avatar;
    FakeUnlockAds ads;
    // Set before Start: the engine's platform answers that this is the development host.
    bool developmentHost = false;

    void Start() { avatar.Start(); }
    void Restart() { avatar.Restart(); }
    Engine& GetEngine() { return avatar.GetEngine(); }

    UnlockController& Unlock() { return *unlock; }
    MemoryGameController& Game() { return *game; }
    MemoryGameCard& Card(int field) { return *cards.at(size_t(field)); }
    SceneObject& UnlockObject() { return unlock->Object(); }
    SceneObject& Button() { return *unlock->Button; }
    SceneObject& Panel() { return *unlock->UnlockPanel; }
    SceneObject& MiniGame() { return *unlock->MiniGame; }
    SceneObject& FailNote() { return *unlock->FailNote; }
    SceneObject& SuccessNotice() { return *unlock->SuccessNotice; }
    std::string ButtonText() const;
    std::string PanelText() const;
    std::string TimerText() const;

    // Opens the game the way a user does without a video: the panel's unlock button.
    void OpenGame();
    // Runs frames until the preview is over and play runs.
    void SkipPreview();
    // The two field indexes of a picture of the current deal.
    std::vector<int> FieldsOf(int chosenIndex);
    // Taps a card through its button.
    void Tap(int field);
    // Whether every part of every top-level layer is unlocked in the preferences.
    bool EverythingUnlocked();

  private:
    void Build(Layers& layers);

    UnlockController* unlock = nullptr;
    MemoryGameController* game = nullptr;
    std::vector<MemoryGameCard*> cards;
    std::unique_ptr<PlatformInfo> platform;
};
