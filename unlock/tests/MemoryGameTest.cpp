#include "unlock/tests/support/UnlockScene.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/pictures/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Random numbers of a given sequence: each entry is the value wanted from a draw over a span of
// that many values (0 .. span - 1), so the test also fails when a draw spans something else.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<std::pair<int, int>> draws)
        : Random(0), draws(draws.begin(), draws.end()) {}
    size_t Left() const { return draws.size(); }

  protected:
    uint32_t NextBits() override {
        if (draws.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0x80000000u;
        }
        const auto [value, span] = draws.front();
        draws.pop_front();
        // The middle of the value's share of the 32-bit range.
        return static_cast<uint32_t>(((uint64_t(value) << 32) + (uint64_t{1} << 31)) / uint64_t(span));
    }

  private:
    std::deque<std::pair<int, int>> draws;
};

class MemoryGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.Start();
        Step(UnlockController::kInitDelay + 0.05);
    }

    void Step(double seconds) { scene.GetEngine().StepSeconds(seconds); }
    void Frame() { scene.GetEngine().Step(); }
    MemoryGameController& Game() { return scene.Game(); }
    MemoryGameCard& Card(int field) { return scene.Card(field); }
    std::string NameOf(int field) { return Card(field).Picture() ? Card(field).Picture()->name() : "none"; }

    // Two cards of different pictures.
    std::pair<int, int> Mismatch() { return {scene.FieldsOf(0)[0], scene.FieldsOf(1)[0]}; }
    // Taps both cards of a picture and lets the pair resolve.
    void ClearPair(int chosenIndex) {
        const std::vector<int> fields = scene.FieldsOf(chosenIndex);
        scene.Tap(fields[0]);
        scene.Tap(fields[1]);
        Step(MemoryGameController::kPairWait + 0.02);
    }
    void StartPlay() {
        scene.OpenGame();
        scene.SkipPreview();
    }

    UnlockScene scene;
};

TEST_F(MemoryGameTest, TwelveCardsFromTwentyPicturesShowSixPicturesTwiceEach) {
    StartPlay();
    std::map<std::string, int> uses;
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_TRUE(Card(k).Object().ActiveSelf());
        EXPECT_FALSE(Card(k).IsShown()) << "card " << k << " is dealt face down";
        ++uses[NameOf(k)];
    }
    EXPECT_EQ(uses.size(), 6u);
    for (const auto& [name, count] : uses) {
        EXPECT_EQ(count, 2) << name;
    }
    std::set<const Sprite*> chosen;
    for (const auto& picture : Game().Chosen()) {
        chosen.insert(picture.get());
    }
    EXPECT_EQ(chosen.size(), 6u) << "a picture is drawn at most once";
}

TEST_F(MemoryGameTest, TheDealDrawsWithoutRepeatsDoublesTheDeckAndSortsItStablyByItsKeys) {
    // Draws over the shrinking pool, then one key per deck entry (12 values each).
    ScriptedRandom random({{2, 20},
                           {2, 19},
                           {0, 18},
                           {16, 17},
                           {5, 16},
                           {0, 15},
                           {11, 12},
                           {10, 12},
                           {9, 12},
                           {8, 12},
                           {7, 12},
                           {6, 12},
                           {0, 12},
                           {0, 12},
                           {1, 12},
                           {1, 12},
                           {2, 12},
                           {2, 12}});
    scene.GetEngine().SetRandom(&random);
    scene.OpenGame();
    EXPECT_EQ(random.Left(), 0u);
    // The pool after each draw loses the drawn picture: 2, 3, 0, 19, 8, 1.
    const std::vector<std::string> expected{"card_2", "card_3", "card_0",  "card_19", "card_8", "card_1",
                                            "card_1", "card_8", "card_19", "card_0",  "card_3", "card_2"};
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_EQ(NameOf(k), expected[size_t(k)]) << "card " << k;
    }
    scene.GetEngine().SetRandom(&scene.avatar.random);
}

TEST_F(MemoryGameTest, ThePreviewShowsEveryCardOnceAndPlayBeginsAfterFivePointTwoSeconds) {
    const double opened = scene.GetEngine().Time().PreciseTime();
    scene.OpenGame();
    EXPECT_TRUE(Card(0).IsShown()) << "the first card turns up at once";
    EXPECT_FALSE(Card(1).IsShown());
    Step(0.6);
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_TRUE(Card(k).IsShown()) << "card " << k;
    }
    EXPECT_EQ(scene.TimerText(), "60");
    scene.Tap(3);
    EXPECT_EQ(Game().Selected(), nullptr) << "taps during the preview are ignored";
    Step(4.4);
    EXPECT_FALSE(Game().GameStarted());
    EXPECT_FALSE(Card(0).IsShown());
    EXPECT_TRUE(Card(11).IsShown());
    while (!Game().GameStarted()) {
        Frame();
    }
    // Every wait ends on a frame, so each of the 25 steps may take up to a frame longer.
    const double preview = scene.GetEngine().Time().PreciseTime() - opened;
    EXPECT_GE(preview, 5.2);
    EXPECT_LT(preview, 5.2 + 26.0 / 60);
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_FALSE(Card(k).IsShown()) << "card " << k;
    }
    EXPECT_EQ(scene.TimerText(), "60");
    Step(0.3);
    EXPECT_EQ(scene.TimerText(), "59");
}

TEST_F(MemoryGameTest, ATurnedCardOpensOutToItsFullWidthWithinItsFlipTime) {
    StartPlay();
    auto width = [this] { return Card(4).Object().Layout().localScale().x; };
    ASSERT_EQ(width(), 1.0f);
    scene.Tap(4);
    EXPECT_LT(width(), 0.5f) << "the new face starts edge-on";
    EXPECT_TRUE(Card(4).IsShown()) << "while it turns the face is already up";
    Frame();
    EXPECT_GT(width(), 0.0f);
    EXPECT_LT(width(), 1.0f);
    Step(MemoryGameCard::kFlipTime);
    EXPECT_EQ(width(), 1.0f);
    EXPECT_LT(MemoryGameCard::kFlipTime, MemoryGameController::kPairWait) << "a mismatch shows fully";
    // A card hidden with the game mid-turn is whole when it is dealt again.
    scene.Tap(5);
    ASSERT_LT(Card(5).Object().Layout().localScale().x, 1.0f);
    scene.MiniGame().SetActive(false);
    scene.OpenGame();
    Step(1);
    EXPECT_EQ(width(), 1.0f);
    EXPECT_EQ(Card(5).Object().Layout().localScale().x, 1.0f);
}

TEST_F(MemoryGameTest, TheFaceUpCardTappedAgainTurnsDownAndNothingElseChanges) {
    StartPlay();
    scene.Tap(4);
    EXPECT_TRUE(Card(4).IsShown());
    EXPECT_EQ(Game().Selected(), &Card(4));
    scene.Tap(4);
    EXPECT_TRUE(Card(4).IsShown()) << "it stays up for the pair's wait";
    Step(MemoryGameController::kPairWait + 0.02);
    EXPECT_FALSE(Card(4).IsShown());
    EXPECT_TRUE(Card(4).Object().ActiveSelf()) << "a card is no pair with itself";
    EXPECT_EQ(Game().Selected(), nullptr);
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_TRUE(Card(k).Object().ActiveSelf());
    }
}

TEST_F(MemoryGameTest, ALoneCardTurnsBackThreeSecondsAfterItWasTurnedUp) {
    StartPlay();
    scene.Tap(7);
    Step(2.9);
    EXPECT_TRUE(Card(7).IsShown());
    Step(0.15);
    EXPECT_FALSE(Card(7).IsShown());
    EXPECT_EQ(Game().Selected(), nullptr);
    // The next tap starts a pair of its own.
    scene.Tap(2);
    EXPECT_EQ(Game().Selected(), &Card(2));
}

TEST_F(MemoryGameTest, ACardTurnedUpWhileAnEarlierPairResolvesStaysTheFirstCardOfTheNext) {
    StartPlay();
    const int a = scene.FieldsOf(0)[0], b = scene.FieldsOf(1)[0], c = scene.FieldsOf(2)[0];
    scene.Tap(a);
    Step(2.95);
    scene.Tap(b);
    // A turns back by itself during B's wait; C, tapped then, begins a new pair.
    while (Card(a).IsShown()) {
        Frame();
    }
    scene.Tap(c);
    EXPECT_EQ(Game().Selected(), &Card(c));
    Step(MemoryGameController::kPairWait + 0.02);
    EXPECT_FALSE(Card(b).IsShown());
    EXPECT_TRUE(Card(c).IsShown());
    EXPECT_EQ(Game().Selected(), &Card(c)) << "the earlier pair does not take C's place";
    Step(MemoryGameController::SELECT_TIME);
    EXPECT_FALSE(Card(c).IsShown()) << "C turns back like any lone card";
}

TEST_F(MemoryGameTest, AMismatchStaysVisibleForATenthOfASecond) {
    StartPlay();
    const auto [a, b] = Mismatch();
    scene.Tap(a);
    scene.Tap(b);
    Step(0.08);
    EXPECT_TRUE(Card(a).IsShown());
    EXPECT_TRUE(Card(b).IsShown());
    Step(0.04);
    EXPECT_FALSE(Card(a).IsShown());
    EXPECT_FALSE(Card(b).IsShown());
    EXPECT_TRUE(Card(a).Object().ActiveSelf());
    EXPECT_TRUE(Card(b).Object().ActiveSelf());
    EXPECT_EQ(Game().Selected(), nullptr);
}

TEST_F(MemoryGameTest, AMatchingPairLeavesTheField) {
    StartPlay();
    const std::vector<int> pair = scene.FieldsOf(2);
    ClearPair(2);
    EXPECT_FALSE(Card(pair[0]).Object().ActiveSelf());
    EXPECT_FALSE(Card(pair[1]).Object().ActiveSelf());
    EXPECT_TRUE(Game().GameStarted()) << "five pairs are left";
}

TEST_F(MemoryGameTest, APairThatClearsTheFieldAtFiftyNinePointNineWins) {
    StartPlay();
    for (int p = 0; p < 5; ++p) {
        ClearPair(p);
    }
    while (Game().PlayTime() < 59.8f) {
        Frame();
    }
    const std::vector<int> last = scene.FieldsOf(5);
    scene.Tap(last[0]);
    scene.Tap(last[1]);
    Step(MemoryGameController::kPairWait + 0.01);
    EXPECT_LE(Game().PlayTime(), 60.0f);
    EXPECT_FALSE(Game().GameStarted());
    EXPECT_EQ(Game().Winner(), Player::Human);
    EXPECT_TRUE(scene.MiniGame().ActiveSelf()) << "the result waits half a second";
    EXPECT_FALSE(scene.EverythingUnlocked());
    Step(MemoryGameController::kEndWait + 0.02);
    EXPECT_FALSE(scene.MiniGame().ActiveSelf());
    EXPECT_TRUE(scene.EverythingUnlocked());
    EXPECT_FALSE(scene.UnlockObject().ActiveSelf()) << "the unlock interface is gone";
    EXPECT_TRUE(scene.SuccessNotice().ActiveSelf());
    EXPECT_EQ(scene.ads.interstitials, 0);
}

TEST_F(MemoryGameTest, PastSixtySecondsTheGameIsLostWithOnePairLeft) {
    StartPlay();
    for (int p = 0; p < 5; ++p) {
        ClearPair(p);
    }
    while (Game().PlayTime() <= 60.0f && Game().GameStarted()) {
        Frame();
    }
    EXPECT_GT(Game().PlayTime(), 60.0f);
    EXPECT_FALSE(Game().GameStarted());
    EXPECT_EQ(Game().Winner(), Player::AI);
    EXPECT_EQ(scene.TimerText(), "0");
    const std::vector<int> last = scene.FieldsOf(5);
    scene.Tap(last[0]);
    EXPECT_EQ(Game().Selected(), nullptr) << "taps after the end are ignored";
    EXPECT_FALSE(scene.Panel().ActiveSelf());
    Step(MemoryGameController::kEndWait + 0.02);
    EXPECT_FALSE(scene.MiniGame().ActiveSelf());
    EXPECT_TRUE(scene.Panel().ActiveInHierarchy()) << "the unlock panel returns";
    EXPECT_EQ(scene.ads.interstitials, 1);
    EXPECT_FALSE(scene.EverythingUnlocked());
    EXPECT_TRUE(scene.UnlockObject().ActiveSelf());
}

TEST_F(MemoryGameTest, ALossDecidedDuringTheLastPairsWaitGivesOneResult) {
    StartPlay();
    for (int p = 0; p < 5; ++p) {
        ClearPair(p);
    }
    while (Game().PlayTime() < 59.98f) {
        Frame();
    }
    const std::vector<int> last = scene.FieldsOf(5);
    scene.Tap(last[0]);
    scene.Tap(last[1]);
    Step(MemoryGameController::kPairWait + MemoryGameController::kEndWait + 0.1);
    EXPECT_FALSE(Card(last[0]).Object().ActiveSelf()) << "the pair still resolves";
    EXPECT_EQ(Game().Winner(), Player::AI);
    EXPECT_EQ(scene.ads.interstitials, 1);
    EXPECT_FALSE(scene.EverythingUnlocked()) << "a lost game unlocks nothing";
    EXPECT_TRUE(scene.Panel().ActiveInHierarchy());
    Step(1);
    EXPECT_EQ(scene.ads.interstitials, 1);
    EXPECT_FALSE(scene.EverythingUnlocked());
}

TEST_F(MemoryGameTest, HidingTheGameDuringPlayUnlocksNothingAndReopensNothing) {
    StartPlay();
    for (int p = 0; p < 5; ++p) {
        ClearPair(p);
    }
    const std::vector<int> last = scene.FieldsOf(5);
    scene.Tap(last[0]);
    scene.Tap(last[1]);
    Step(MemoryGameController::kPairWait + 0.02);
    ASSERT_EQ(Game().Winner(), Player::Human);
    // The Escape key hides the game during the half second before its result.
    scene.MiniGame().SetActive(false);
    Step(70);
    EXPECT_FALSE(scene.EverythingUnlocked());
    EXPECT_FALSE(scene.Panel().ActiveSelf());
    EXPECT_EQ(scene.ads.interstitials, 0);
    EXPECT_TRUE(scene.UnlockObject().ActiveSelf()) << "the offer stays";
}

TEST_F(MemoryGameTest, TheNextActivationStartsANewGameWithNoCardCarriedOver) {
    StartPlay();
    ClearPair(0);
    scene.Tap(scene.FieldsOf(1)[0]);
    ASSERT_NE(Game().Selected(), nullptr);
    Step(10);
    scene.Tap(scene.FieldsOf(2)[0]);
    scene.MiniGame().SetActive(false);
    Step(1);
    scene.OpenGame();
    EXPECT_EQ(Game().PlayTime(), 0.0f);
    EXPECT_FALSE(Game().GameStarted());
    EXPECT_EQ(Game().Selected(), nullptr);
    for (int k = 0; k < UnlockScene::kCards; ++k) {
        EXPECT_TRUE(Card(k).Object().ActiveSelf()) << "card " << k << " is dealt again";
    }
    scene.SkipPreview();
    EXPECT_EQ(scene.TimerText(), "60");
    scene.Tap(5);
    EXPECT_EQ(Game().Selected(), &Card(5)) << "the first tap of the new game starts a pair";
}

TEST_F(MemoryGameTest, TheDealtCardsOfEachPictureAreFoundForTheScriptedPlayer) {
    scene.OpenGame();
    for (size_t p = 0; p < Game().Chosen().size(); ++p) {
        const std::vector<MemoryGameCard*> cards = Game().CardsOf(p);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0], &Card(scene.FieldsOf(int(p))[0]));
        EXPECT_EQ(cards[1], &Card(scene.FieldsOf(int(p))[1]));
    }
    EXPECT_TRUE(Game().CardsOf(6).empty());
}

TEST_F(MemoryGameTest, TooFewPicturesForTheCardsEndTheGameWithAnError) {
    Game().Sprites.resize(5);
    LogCapture log;
    scene.OpenGame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Memory game: 5 card pictures for 12 cards"));
    EXPECT_FALSE(scene.MiniGame().ActiveSelf());
    EXPECT_FALSE(scene.EverythingUnlocked());
}

} // namespace
