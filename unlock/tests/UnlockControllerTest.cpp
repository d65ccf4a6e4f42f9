/*
 * Runs the unlock offer inside a complete scene and checks what a user would notice: which objects
 * are active, which texts they show and whether the unlock was stored. The tests start the scene
 * and step past the start-up delay, because the offer is decided only then. The fake advertising
 * holds a shown video open until the test finishes it, so the state in between can be checked, and
 * a restart plays the part of the next launch.
 */
#include "unlock/tests/support/UnlockScene.h"

#include "platform/files/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

class UnlockControllerTest : public ::testing::Test {
  protected:
    // Steps until the delayed start-up of the unlock offer has run.
    void PassFirstSecond() { scene.GetEngine().StepSeconds(UnlockController::kInitDelay + 0.05); }

    UnlockScene scene;
};

TEST_F(UnlockControllerTest, TheButtonNamesAFirstUnlockOnTheFirstLaunchAndNewItemsLater) {
    scene.Start();
    EXPECT_FALSE(scene.Button().ActiveSelf()) << "nothing is offered in the first second";
    PassFirstSecond();
    EXPECT_TRUE(scene.Button().ActiveInHierarchy());
    EXPECT_EQ(scene.ButtonText(), UnlockScene::kUnlockAll);

    scene.Restart();
    PassFirstSecond();
    EXPECT_TRUE(scene.Button().ActiveInHierarchy());
    EXPECT_EQ(scene.ButtonText(), UnlockScene::kUnlockNew);
}

TEST_F(UnlockControllerTest, WithNothingLockedTheInterfaceGoesOneSecondAfterStart) {
    scene.Start();
    // The controller has to start with nothing locked, so the unlocking is followed by a restart.
    scene.avatar.GetLayers().UnlockAll();
    scene.Restart();
    ASSERT_LT(scene.avatar.GetLayers().HasNewContent(), 0);
    // 0.9 seconds stays short of the delay; the helper then adds the whole delay and 0.05 seconds,
    // so the total is past it.
    scene.GetEngine().StepSeconds(0.9);
    EXPECT_TRUE(scene.UnlockObject().ActiveSelf()) << "removed before the second was over";
    PassFirstSecond();
    EXPECT_FALSE(scene.UnlockObject().ActiveSelf());
    EXPECT_FALSE(scene.Button().ActiveInHierarchy());
}

TEST_F(UnlockControllerTest, ThePanelTextFollowsTheVideoOnTheFirstFrameAfterItLoads) {
    scene.Start();
    PassFirstSecond();
    scene.Panel().SetActive(true);
    // The text follows the loaded state frame by frame, so one step is needed after a change
    // before it can be read.
    scene.GetEngine().Step();
    EXPECT_EQ(scene.PanelText(), UnlockScene::kUnlockGame);
    scene.ads.rewardLoaded = true;
    scene.GetEngine().Step();
    EXPECT_EQ(scene.PanelText(), UnlockScene::kUnlockAds);
    EXPECT_TRUE(scene.Panel().ActiveSelf()) << "the panel stays open while its text changes";
    scene.ads.rewardLoaded = false;
    scene.GetEngine().Step();
    EXPECT_EQ(scene.PanelText(), UnlockScene::kUnlockGame);
}

TEST_F(UnlockControllerTest, WithoutAVideoTheUnlockButtonOpensTheGame) {
    scene.Start();
    PassFirstSecond();
    scene.OpenGame();
    EXPECT_FALSE(scene.Panel().ActiveSelf());
    EXPECT_TRUE(scene.MiniGame().ActiveSelf());
    EXPECT_EQ(scene.ads.rewardedShown, 0);
}

TEST_F(UnlockControllerTest, ACompletedVideoUnlocksEverythingAndRemovesTheInterface) {
    scene.Start();
    PassFirstSecond();
    ASSERT_FALSE(scene.EverythingUnlocked());
    scene.ads.rewardLoaded = true;
    scene.Panel().SetActive(true);
    scene.Unlock().StartUnlockProcess();
    EXPECT_EQ(scene.ads.rewardedShown, 1);
    EXPECT_FALSE(scene.Panel().ActiveSelf());
    EXPECT_FALSE(scene.MiniGame().ActiveSelf()) << "no game while a video plays";
    EXPECT_FALSE(scene.EverythingUnlocked()) << "nothing before the video ends";
    // Runs the stored reward callback at once, so its effects can be checked without another
    // frame.
    scene.ads.FinishVideo(true);
    EXPECT_TRUE(scene.EverythingUnlocked());
    EXPECT_FALSE(scene.UnlockObject().ActiveSelf());
    EXPECT_TRUE(scene.SuccessNotice().ActiveSelf()) << "the user hears of the unlock";

    scene.Restart();
    PassFirstSecond();
    EXPECT_FALSE(scene.UnlockObject().ActiveSelf()) << "the next launch finds nothing locked";
}

TEST_F(UnlockControllerTest, AVideoNotWatchedToTheEndBringsThePanelBackAndUnlocksNothing) {
    scene.Start();
    PassFirstSecond();
    scene.ads.rewardLoaded = true;
    scene.Panel().SetActive(true);
    scene.Unlock().StartUnlockProcess();
    scene.ads.FinishVideo(false);
    EXPECT_TRUE(scene.Panel().ActiveInHierarchy());
    EXPECT_TRUE(scene.FailNote().ActiveInHierarchy()) << "the panel says why it is back";
    EXPECT_TRUE(scene.UnlockObject().ActiveSelf());
    EXPECT_FALSE(scene.EverythingUnlocked());
    EXPECT_FALSE(scene.SuccessNotice().ActiveSelf());
    // With no video loaded the second attempt takes the route to the game. The check below reads
    // the note's own flag, since a closed panel would hide the note in the hierarchy anyway.
    scene.ads.rewardLoaded = false;
    scene.Unlock().StartUnlockProcess();
    EXPECT_FALSE(scene.FailNote().ActiveSelf()) << "a new attempt clears the note";
}

TEST_F(UnlockControllerTest, TheDevelopmentHostHasEverythingUnlockedAfterTheFirstSecond) {
    // Must come before Start, since the flag is copied into the platform object while the scene is
    // built.
    scene.developmentHost = true;
    scene.Start();
    EXPECT_FALSE(scene.EverythingUnlocked());
    PassFirstSecond();
    EXPECT_TRUE(scene.EverythingUnlocked());
    EXPECT_FALSE(scene.UnlockObject().ActiveSelf());
    EXPECT_FALSE(scene.SuccessNotice().ActiveSelf()) << "nothing was earned";
}

TEST_F(UnlockControllerTest, ALockedTileOpensThePanelOfTheOffer) {
    scene.Start();
    PassFirstSecond();
    Layers& layers = scene.avatar.GetLayers();
    layers.changeLayer("hair");
    // Part 3 has to be locked here; the layers then open their own UnlockPanel, which the scene
    // has set to the controller's panel.
    layers.ChangePart(3);
    EXPECT_TRUE(scene.Panel().ActiveInHierarchy());
}

} // namespace
