#pragma once
// MemoryGameController: the memory card game that unlocks content when no rewarded video is
// loaded. Every activation deals a new game: after a preview the player turns two cards at a time
// against a 60-second clock that runs on the fixed step; a cleared field wins (everything unlocks),
// running out of time loses (the unlock panel returns and an interstitial is asked for). A game
// hidden before its end reports nothing: its tasks stop with its object.

#include "unlock/Player.h"

#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <vector>

class MemoryGameCard;
class Sprite;
class UiText;
class UnlockAds;
class UnlockController;

class MemoryGameController : public Component {
  public:
    // Seconds a lone face-up card stays up.
    static constexpr float SELECT_TIME = 3;
    // How long a second card shows before the pair is resolved.
    static constexpr float kPairWait = 0.1f;
    // The preview: each card turns up, then down, this long after the one before; all stay up kPreviewHold.
    static constexpr float kPreviewStep = 0.05f;
    static constexpr float kPreviewHold = 4;
    // From the decision to the result.
    static constexpr float kEndWait = 0.5f;

    // Scene set-up: the unlock flow, the pool of card pictures, the cards in field order, the timer.
    ::UnlockController* UnlockController = nullptr;
    std::vector<std::shared_ptr<Sprite>> Sprites;
    std::vector<MemoryGameCard*> GameField;
    UiText* Timer = nullptr;
    // Where the interstitial after a loss comes from; the live ad controller when not set.
    UnlockAds* Ads = nullptr;
    // The time limit of a game in seconds.
    float partTime = 60;
    // True while something lies over the field (a dialog, the export): the clock stands still then,
    // since no card can be tapped. Not set: never covered.
    std::function<bool()> covered;

    // A tap on card number `field` of GameField; ignored unless play is running.
    void OnCardClick(int field);
    // Hides the game; the argument has no effect.
    void Close(bool hasWinner);

    float PlayTime() const { return time; }
    bool GameStarted() const { return gameStarted; }
    Player Winner() const { return winner; }
    const MemoryGameCard* Selected() const { return selected; }
    // The pictures drawn for the current game, in the order drawn; each lies on two cards.
    const std::vector<std::shared_ptr<Sprite>>& Chosen() const { return chosen; }
    // The cards of the current deal that show the picture drawn `chosenIndex`-th, in field order.
    std::vector<MemoryGameCard*> CardsOf(size_t chosenIndex) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnGUI() override;

  private:
    FrameTask NewGame();
    // Draws the pictures and lays the shuffled deck on the field, face down; false when the
    // scene does not hold enough pictures for its cards.
    bool Deal();
    FrameTask Preview();
    FrameTask ClickTask(int field);
    // Ends the game, half a second later, when time is up or the field is cleared.
    void EndTest();
    FrameTask EndAfterWait();
    void EndGame();
    bool FieldCleared() const;
    UnlockAds& Advertising() const;

    float time = 0;
    bool gameStarted = false;
    Player winner = Player::None;
    MemoryGameCard* selected = nullptr;
    float selectedTimer = 0;
    std::vector<std::shared_ptr<Sprite>> chosen;
    int shownSeconds = -1;
};
