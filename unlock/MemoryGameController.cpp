#include "unlock/MemoryGameController.h"

#include "unlock/MemoryGameCard.h"
#include "unlock/UnlockAds.h"
#include "unlock/UnlockController.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <string>
#include <utility>

void MemoryGameController::Awake() {
    for (size_t i = 0; i < GameField.size(); ++i) {
        if (GameField[i] && GameField[i]->Button) {
            GameField[i]->Button->AddClickListener([this, i] { OnCardClick(static_cast<int>(i)); });
        }
    }
}

void MemoryGameController::OnEnable() {
    StartTask(NewGame());
}

FrameTask MemoryGameController::NewGame() {
    time = 0;
    winner = Player::AI;
    gameStarted = false;
    // Nothing of a game hidden half-way carries over into this one.
    selected = nullptr;
    selectedTimer = 0;
    if (!Deal()) {
        Close(false);
        co_return;
    }
    co_await Preview();
    gameStarted = true;
}

bool MemoryGameController::Deal() {
    const size_t m = GameField.size() / 2;
    if (Sprites.size() < m) {
        Log::Error("Memory game: " + std::to_string(Sprites.size()) + " card pictures for " +
                   std::to_string(GameField.size()) + " cards");
        return false;
    }
    Random& random = GetEngine().GetRandom();
    std::vector<std::shared_ptr<Sprite>> pool = Sprites;
    chosen.clear();
    for (size_t i = 0; i < m; ++i) {
        const int r = random.Range(0, static_cast<int>(pool.size()));
        chosen.push_back(pool[size_t(r)]);
        pool.erase(pool.begin() + r);
    }
    // Each picture twice, then a stable sort by a random key: equal keys keep the deck's order.
    std::vector<std::pair<int, std::shared_ptr<Sprite>>> deck;
    for (int copy = 0; copy < 2; ++copy) {
        for (const auto& picture : chosen) {
            deck.emplace_back(0, picture);
        }
    }
    for (auto& entry : deck) {
        entry.first = random.Range(0, static_cast<int>(deck.size()));
    }
    std::stable_sort(deck.begin(), deck.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < GameField.size(); ++k) {
        MemoryGameCard* card = GameField[k];
        if (!card) {
            continue;
        }
        // With an odd number of cards the last one has no pair and stays off the field.
        card->Object().SetActive(k < deck.size());
        if (k < deck.size()) {
            card->SetPicture(deck[k].second);
        }
        card->Hide();
    }
    return true;
}

FrameTask MemoryGameController::Preview() {
    for (MemoryGameCard* card : GameField) {
        if (card) {
            card->Show();
        }
        co_await WaitSeconds(kPreviewStep);
    }
    co_await WaitSeconds(kPreviewHold);
    for (MemoryGameCard* card : GameField) {
        if (card) {
            card->Hide();
        }
        co_await WaitSeconds(kPreviewStep);
    }
}

void MemoryGameController::FixedUpdate() {
    if (!gameStarted || (covered && covered())) {
        return;
    }
    const float step = GetEngine().Time().FixedDeltaTime();
    time += step;
    if (selectedTimer > 0) {
        selectedTimer -= step;
        if (selectedTimer <= 0) {
            if (selected) {
                selected->Hide();
            }
            selected = nullptr;
            selectedTimer = 0;
        }
    }
    EndTest();
}

void MemoryGameController::OnCardClick(int field) {
    if (!gameStarted || field < 0 || size_t(field) >= GameField.size() || !GameField[size_t(field)]) {
        return;
    }
    StartTask(ClickTask(field));
}

FrameTask MemoryGameController::ClickTask(int field) {
    MemoryGameCard* first = selected;
    MemoryGameCard* tapped = GameField[size_t(field)];
    if (!first) {
        selected = tapped;
        tapped->Show();
        selectedTimer = SELECT_TIME;
    } else {
        tapped->Show();
        co_await WaitSeconds(kPairWait);
        if (first != tapped && first->Picture() == tapped->Picture()) {
            first->Object().SetActive(false);
            tapped->Object().SetActive(false);
        } else {
            tapped->Hide();
            first->Hide();
        }
        // A card turned up by a later tap during the wait stays the first card of its own pair.
        if (selected == first) {
            selected = nullptr;
            selectedTimer = 0;
        }
    }
    EndTest();
}

void MemoryGameController::EndTest() {
    // Decided at once, as a task would be up to its first wait; only a decision starts one, so
    // that the clock's steps allocate nothing. Tests that decide after the first one wait as long
    // or longer: the first result closes the game, which stops them.
    if (time > partTime) {
        winner = Player::AI;
    } else if (FieldCleared()) {
        winner = Player::Human;
    } else {
        return;
    }
    gameStarted = false;
    StartTask(EndAfterWait());
}

FrameTask MemoryGameController::EndAfterWait() {
    co_await WaitSeconds(kEndWait);
    EndGame();
}

bool MemoryGameController::FieldCleared() const {
    return std::none_of(GameField.begin(), GameField.end(),
                        [](const MemoryGameCard* card) { return card && card->Object().ActiveSelf(); });
}

void MemoryGameController::EndGame() {
    gameStarted = false;
    if (winner == Player::AI) {
        Log::Info("Memory game lost");
        if (UnlockController) {
            UnlockController->OnFailUnlock();
        }
        Advertising().ShowInterstitial();
    } else if (winner == Player::Human) {
        Log::Info("Memory game won");
        if (UnlockController) {
            UnlockController->OnSuccessUnlock();
        }
    }
    Close(false);
}

void MemoryGameController::Close(bool /*hasWinner*/) {
    Object().SetActive(false);
}

void MemoryGameController::OnGUI() {
    if (!Timer) {
        return;
    }
    const float left = partTime - time;
    const int seconds = left > 0 ? static_cast<int>(left) : 0;
    // Only a new second changes the label, so the pass allocates nothing in between.
    if (seconds != shownSeconds) {
        shownSeconds = seconds;
        Timer->SetText(std::to_string(seconds));
    }
}

std::vector<MemoryGameCard*> MemoryGameController::CardsOf(size_t chosenIndex) const {
    std::vector<MemoryGameCard*> cards;
    if (chosenIndex >= chosen.size()) {
        return cards;
    }
    for (MemoryGameCard* card : GameField) {
        if (card && card->Picture() == chosen[chosenIndex].get()) {
            cards.push_back(card);
        }
    }
    return cards;
}

UnlockAds& MemoryGameController::Advertising() const {
    return Ads ? *Ads : UnlockAds::Controller();
}
