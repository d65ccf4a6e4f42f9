// The more-slots button: locked until a rewarded video is loaded, two more slots for a completed
// video (kept for the next launch), nothing for a failed one, and the cool-down countdown.

#include "menu/SlotsUnlocker.h"
#include "menu/MenuController.h"
#include "menu/tests/support/MenuScene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

class SlotsUnlockerTest : public ::testing::Test {
  protected:
    void SetUp() override { OpenWindow(); }
    // The window open for saving, shown to a user old enough for the button.
    void OpenWindow() {
        scene.Start();
        scene.Menu().UpdateAge(14);
        scene.Menu().SaveSlots();
        scene.Frames(2);
    }
    int FixedSteps() { return 1 + static_cast<int>(scene.GetEngine().Time().FixedDeltaTime() * 60); }

    MenuScene scene;
};

TEST_F(SlotsUnlockerTest, LockedUntilAVideoIsLoadedThenUnlocked) {
    EXPECT_FALSE(scene.MoreButton().interactable());
    EXPECT_EQ(scene.MoreLabel().text(), EnglishText(Keys::getmoreslotslocked));
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    EXPECT_TRUE(scene.MoreButton().interactable());
    EXPECT_EQ(scene.MoreLabel().text(), EnglishText(Keys::getmoreslots));
    scene.ads.rewardLoaded = false;
    scene.Frames(FixedSteps());
    EXPECT_FALSE(scene.MoreButton().interactable());
    EXPECT_EQ(scene.MoreLabel().text(), EnglishText(Keys::getmoreslotslocked));
}

TEST_F(SlotsUnlockerTest, CompletedVideoGivesTwelveSlotsKeptForTheNextLaunch) {
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    scene.MoreButton().Click();
    EXPECT_FALSE(scene.MoreButton().interactable()) << "a tap locks the button at once";
    EXPECT_EQ(scene.MoreLabel().text(), EnglishText(Keys::getmoreslotslocked));
    ASSERT_EQ(scene.ads.rewardedShows, 1);
    scene.ads.CompleteVideo();
    ASSERT_EQ(scene.Slots().ChildCount(), 12u);
    EXPECT_EQ(scene.Slots().Child(10).Name(), "slot11");
    EXPECT_EQ(scene.Slots().Child(11).Name(), "slot12");
    EXPECT_EQ(scene.SlotLabel(12).text(), EnglishText(Keys::emptyslot)) << "the new slots are filled in";
    EXPECT_EQ(scene.Menu().slotsCount, 12);
    EXPECT_EQ(scene.avatar.Preferences().GetInt("SlotsCount", 0), 12);

    // A new slot takes a save like the first ten.
    scene.SlotButton(12).Click();
    EXPECT_TRUE(scene.avatar.Data().Exists("slot12.avatar"));

    scene.Restart();
    EXPECT_EQ(scene.Slots().ChildCount(), 12u);
    EXPECT_EQ(scene.Menu().slotsCount, 12);
}

TEST_F(SlotsUnlockerTest, FailedVideoKeepsTheSlotsAndTheButtonLockedUntilTheNextStep) {
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    scene.MoreButton().Click();
    scene.ads.FailVideo();
    EXPECT_EQ(scene.Slots().ChildCount(), 10u);
    EXPECT_FALSE(scene.avatar.Preferences().HasKey("SlotsCount"));
    EXPECT_FALSE(scene.MoreButton().interactable());
    scene.Frames(FixedSteps());
    EXPECT_TRUE(scene.MoreButton().interactable()) << "a loaded video unlocks it again";
}

TEST_F(SlotsUnlockerTest, TapWithoutALoadedVideoDoesNothing) {
    scene.Unlocker().OnClick();
    EXPECT_EQ(scene.ads.rewardedShows, 0);
    EXPECT_EQ(scene.Slots().ChildCount(), 10u);
}

TEST_F(SlotsUnlockerTest, TenSecondsAfterARewardTheLabelReadsFifty) {
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    scene.MoreButton().Click();
    scene.ads.CompleteVideo();
    scene.ads.timerStarted = true;
    scene.ads.lastRewardTime = scene.GetEngine().Time().UnixSeconds();
    scene.GetEngine().StepSeconds(10);
    EXPECT_EQ(scene.MoreLabel().text(), "50");
    EXPECT_FALSE(scene.MoreButton().interactable()) << "the countdown keeps the button's state";
    scene.GetEngine().StepSeconds(20);
    EXPECT_EQ(scene.MoreLabel().text(), "30");
    scene.ads.timerStarted = false;
    scene.Frames(FixedSteps());
    EXPECT_TRUE(scene.MoreButton().interactable());
    EXPECT_EQ(scene.MoreLabel().text(), EnglishText(Keys::getmoreslots));
}

TEST_F(SlotsUnlockerTest, TheCoolDownKeepsTheButtonLockedThoughTheNextVideoIsLoaded) {
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    scene.MoreButton().Click();
    scene.Frames(FixedSteps()); // the video plays; the next one is loaded already
    scene.ads.CompleteVideo();
    scene.ads.timerStarted = true;
    scene.ads.lastRewardTime = scene.GetEngine().Time().UnixSeconds();
    scene.Frames(FixedSteps());
    EXPECT_FALSE(scene.MoreButton().interactable());
    EXPECT_EQ(scene.MoreLabel().text(), "60");
    scene.Unlocker().OnClick();
    EXPECT_EQ(scene.ads.rewardedShows, 1) << "no second reward during the cool-down";
    scene.ads.timerStarted = false;
    scene.Frames(FixedSteps());
    EXPECT_TRUE(scene.MoreButton().interactable());
}

TEST_F(SlotsUnlockerTest, TheRewardThatReachesTheMostSlotsTakesTheButtonAway) {
    scene.avatar.Preferences().SetInt("SlotsCount",
                                      MenuController::kMaxSlots - MenuController::kSlotsPerReward);
    scene.Restart();
    scene.Menu().UpdateAge(14);
    scene.Menu().SaveSlots();
    scene.ads.rewardLoaded = true;
    scene.Frames(FixedSteps());
    scene.MoreButton().Click();
    scene.ads.CompleteVideo();
    EXPECT_EQ(scene.Slots().ChildCount(), static_cast<std::size_t>(MenuController::kMaxSlots));
    EXPECT_FALSE(scene.Object("SlotWindow/More").ActiveSelf());
    scene.Unlocker().OnClick();
    EXPECT_EQ(scene.ads.rewardedShows, 1) << "no video for slots there cannot be";
    scene.Restart();
    scene.Menu().UpdateAge(14);
    EXPECT_FALSE(scene.Object("SlotWindow/More").ActiveSelf()) << "nor on the next launch";
}

} // namespace
