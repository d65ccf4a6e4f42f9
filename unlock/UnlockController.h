#pragma once
// UnlockController: the offer to unlock all locked content at once. One second after start it shows
// the unlock button (or removes the whole unlock interface when nothing is locked); its panel names
// the way the next unlock takes, a rewarded video when one is loaded, else the memory game.

#include "platform/scene/Component.h"

#include <optional>

class Layers;
class SceneObject;
class UiText;
class UnlockAds;

class UnlockController : public Component {
  public:
    static constexpr float kInitDelay = 1;

    // Scene references, set by the scene assembly before the first frame. The controller's own
    // object holds the whole unlock interface.
    ::Layers* Layers = nullptr;
    SceneObject* Button = nullptr;
    UiText* ButtonText = nullptr;
    SceneObject* UnlockPanel = nullptr;
    UiText* UnlockText = nullptr;
    SceneObject* MiniGame = nullptr;
    // Optional: the message after an unlock the user earned, and the panel's note after a failed one.
    SceneObject* SuccessNotice = nullptr;
    SceneObject* FailNote = nullptr;
    // Where videos come from; the live ad controller when not set.
    UnlockAds* Ads = nullptr;

    // The panel's unlock button: a rewarded video when one is loaded, else the memory game.
    void StartUnlockProcess();
    // A completed video or a won game: everything is unlocked and the unlock interface goes.
    void OnSuccessUnlock();
    // A video not completed or a lost game: the panel opens again.
    void OnFailUnlock();

  protected:
    void Start() override;
    void Update() override;

  private:
    void Init();
    void Unlock(bool earned);
    UnlockAds& Advertising() const;
    bool DevelopmentHost() const;

    // Which text the panel shows (the video's or the game's), so that it is set only on a change.
    std::optional<bool> shownRewardText;
};
