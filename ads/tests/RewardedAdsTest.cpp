/*
 * Drives the controller's rewarded videos through a scene with two simulated networks, where the
 * display network is used when it fills and the video network when it doesn't. A typical test
 * starts the scene, waits for a load, shows the video, presses a button on the test screen and
 * then steps the clock so that the callbacks can arrive. That order matters, because a show with
 * nothing loaded does nothing at all. The later tests follow the cool-down after a display reward
 * through restarts and past the 32-bit time limit, and check what a disabled controller hears.
 */
#include "ads/tests/AdsTestScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

namespace {

// Counts instead of flags, so a callback that runs twice shows up as 2.
struct Outcome {
    int rewarded = 0;
    int failed = 0;
};

void Show(AdsTestScene& scene, Outcome& outcome) {
    // Both callbacks keep a reference to the outcome, so it has to stay alive while the scene is
    // stepped with this show still open.
    scene.ads->ShowRewarded([&outcome] { ++outcome.rewarded; }, [&outcome] { ++outcome.failed; });
}

// How a test ends the video on screen: by its buttons' script actions, or by letting it run out and
// closing it then.
struct Ending {
    const char* name;
    std::vector<const char*> actions;
    // Seconds from the start of the video to the first action. It must be at least 1, because the
    // test spends the first second checking the load state.
    double waitBefore;
    bool rewards;
};

// The video lasts 5 seconds, so the wait of 6 earns the reward by running out, and close then only
// dismisses it. The other two act after 1 second, long before that.
const Ending kEndings[] = {
    {"skipped", {"skip"}, 1, false},
    {"completed", {"complete"}, 1, true},
    {"ran out, then closed", {"close"}, 6, true},
};

TEST(RewardedAdsTest, OnEitherNetworkExactlyOneCallbackRunsOnceForEachShow) {
    // NoFill on the display network is what pushes the controller over to the video network.
    for (DisplayAdsMode display : {DisplayAdsMode::Fill, DisplayAdsMode::NoFill}) {
        for (const Ending& ending : kEndings) {
            SCOPED_TRACE(
                std::string(display == DisplayAdsMode::Fill ? "display network, " : "video network, ") +
                ending.name);
            AdsTestScene scene({.display = display});
            scene.Start();
            ASSERT_TRUE(scene.AwaitRewardLoaded());
            Outcome outcome;
            Show(scene, outcome);
            ASSERT_TRUE(scene.AwaitFullScreen(1));
            scene.StepSeconds(1);
            const bool onDisplay = display == DisplayAdsMode::Fill;
            // Asks whichever network this round uses, and asks afresh on each call, so the same
            // check serves before, during and after the video.
            auto loaded = [&] {
                return onDisplay ? scene.ads->RewardBasedVideo()->IsLoaded() : scene.rewarded->IsLoaded();
            };
            EXPECT_EQ(loaded(), !onDisplay)
                << "the video unit stays loaded while it plays; the display ad does not";
            // One second has already passed, so this steps 0 for the first two endings and 5 for
            // the one that runs out.
            scene.StepSeconds(ending.waitBefore - 1);
            // The display network's reward asks for the next ad at once, so by the close it is back.
            const bool reloadedOnReward = onDisplay && ending.waitBefore > DesktopKorvelAds::kVideoSeconds;
            for (const char* action : ending.actions) {
                Status done = scene.Act(action);
                ASSERT_TRUE(done.ok()) << done.error();
            }
            // Long enough for the callbacks to arrive but too short for a new load to finish. That
            // is why loaded() is false below, except where the reward at 5 seconds had already
            // started the reload.
            scene.StepSeconds(0.2);
            EXPECT_EQ(outcome.rewarded, ending.rewards ? 1 : 0);
            EXPECT_EQ(outcome.failed, ending.rewards ? 0 : 1);
            EXPECT_EQ(loaded(), reloadedOnReward) << "a new load has started";
            scene.StepSeconds(1);
            EXPECT_TRUE(loaded()) << "and succeeded";
            // The next show calls only its own callbacks.
            Outcome next;
            Show(scene, next);
            ASSERT_TRUE(scene.AwaitFullScreen(1));
            ASSERT_TRUE(scene.Act("complete").ok());
            scene.StepSeconds(0.2);
            // The first outcome is still 1 after a second video was completed, so the callbacks of
            // the earlier show were let go.
            EXPECT_EQ(outcome.rewarded + outcome.failed, 1);
            EXPECT_EQ(next.rewarded, 1);
            EXPECT_EQ(next.failed, 0);
        }
    }
}

TEST(RewardedAdsTest, WithNothingLoadedShowRewardedDoesNothing) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill, .video = VideoAdsMode::NoFill});
    scene.Start();
    scene.StepSeconds(2);
    ASSERT_FALSE(scene.ads->IsRewardLoaded());
    Outcome outcome;
    Show(scene, outcome);
    // Twice the length of a video, so a late callback or a late show would have time to appear.
    scene.StepSeconds(10);
    EXPECT_EQ(scene.testScreen->Current(), nullptr);
    EXPECT_EQ(outcome.rewarded + outcome.failed, 0);
}

TEST(RewardedAdsTest, AShowFailureOnEitherNetworkRunsTheFailCallbackOnce) {
    {
        SCOPED_TRACE("display network");
        AdsTestScene scene({.display = DisplayAdsMode::FailShow});
        scene.Start();
        ASSERT_TRUE(scene.AwaitRewardLoaded());
        // Proves that the ad did load, so the failure counted below comes from the show and not
        // from a missing fill.
        ASSERT_TRUE(scene.ads->RewardBasedVideo()->IsLoaded());
        Outcome outcome;
        Show(scene, outcome);
        scene.StepSeconds(1);
        EXPECT_EQ(scene.testScreen->Current(), nullptr);
        EXPECT_EQ(outcome.rewarded, 0);
        EXPECT_EQ(outcome.failed, 1);
    }
    {
        SCOPED_TRACE("video network");
        AdsTestScene scene({.display = DisplayAdsMode::NoFill});
        scene.Start();
        ASSERT_TRUE(scene.AwaitRewardLoaded());
        ASSERT_TRUE(scene.ads->ShowInterstitial()); // the screen is taken by the video interstitial
        scene.StepFrames(1);
        // Begins after the interstitial is up, so it captures only what the rewarded show logs.
        LogCapture log;
        Outcome outcome;
        Show(scene, outcome);
        scene.StepSeconds(0.5);
        EXPECT_TRUE(
            log.Contains(LogLevel::Info, "Error showing Ad Unit Rewarded_Android: ALREADY_SHOWING - "));
        EXPECT_EQ(outcome.rewarded, 0);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_FALSE(scene.rewarded->IsLoaded()) << "reloading";
    }
}

TEST(RewardedAdsTest, TheCoolDownAfterADisplayRewardLastsSixtySecondsAcrossARestart) {
    AdsTestScene scene;
    scene.Start();
    ASSERT_TRUE(scene.AwaitRewardLoaded());
    EXPECT_FALSE(scene.ads->IsUnlockTimerStarted());
    Outcome outcome;
    Show(scene, outcome);
    ASSERT_TRUE(scene.AwaitFullScreen(1));
    ASSERT_TRUE(scene.Act("complete").ok());
    scene.StepSeconds(0.1);
    ASSERT_EQ(outcome.rewarded, 1);
    const std::int64_t rewardedAt = scene.engine->Time().UnixSeconds64();
    EXPECT_EQ(scene.ads->LastRewardTime(), rewardedAt);
    EXPECT_TRUE(scene.ads->IsUnlockTimerStarted());

    scene.Restart(40); // the app comes back 40 s later
    scene.StepFrames(1);
    EXPECT_EQ(scene.ads->LastRewardTime(), rewardedAt);
    EXPECT_TRUE(scene.ads->IsUnlockTimerStarted());
    // Measured from the clock and not assumed to be 20, since the restart and the extra frame take
    // time of their own. With exactly 40 seconds gone, left is 20: the first step ends at 59 and
    // the next just past 60.
    const double left = static_cast<double>(rewardedAt + 60 - scene.engine->Time().UnixSeconds64());
    scene.StepSeconds(left - 1);
    EXPECT_TRUE(scene.ads->IsUnlockTimerStarted());
    scene.StepSeconds(1.1);
    EXPECT_FALSE(scene.ads->IsUnlockTimerStarted()) << "over 60 s after the reward";
}

TEST(RewardedAdsTest, AVideoNetworkRewardStartsNoCoolDown) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill});
    scene.Start();
    ASSERT_TRUE(scene.AwaitRewardLoaded());
    Outcome outcome;
    Show(scene, outcome);
    ASSERT_TRUE(scene.AwaitFullScreen(1));
    ASSERT_TRUE(scene.Act("complete").ok());
    scene.StepSeconds(0.1);
    ASSERT_EQ(outcome.rewarded, 1);
    EXPECT_FALSE(scene.ads->IsUnlockTimerStarted());
    // Zero means that no reward time was recorded, so there is nothing for a cool-down to count
    // from.
    EXPECT_EQ(scene.ads->LastRewardTime(), 0);
}

TEST(RewardedAdsTest, TheCoolDownHoldsAcross2038) {
    AdsTestScene scene;
    scene.Start();
    // 2147483648 is one more than a signed 32-bit value can hold. The shift is done on a 64-bit 1
    // because a plain int has no room for the result.
    const std::int64_t wrap = std::int64_t{1} << 31; // 2038-01-19 03:14:08 UTC
    // Set before the video starts, so that the show and its reward fall on different sides of the
    // limit.
    scene.SetUnixTime(wrap - 3);
    ASSERT_TRUE(scene.AwaitRewardLoaded());
    Outcome outcome;
    Show(scene, outcome);
    ASSERT_TRUE(scene.AwaitFullScreen(1));
    scene.StepSeconds(8); // the reward, 5 s into the video, comes after the wrap
    ASSERT_TRUE(scene.Act("close").ok());
    scene.StepSeconds(0.1);
    ASSERT_EQ(outcome.rewarded, 1);
    // A time cut down to 32 signed bits would come out negative here and fail.
    EXPECT_GT(scene.ads->LastRewardTime(), wrap);
    EXPECT_TRUE(scene.ads->IsUnlockTimerStarted());
    // 30 seconds is well inside the sixty, so the timer must still be running if the stored time
    // was read back whole.
    scene.Restart(30);
    scene.StepFrames(1);
    EXPECT_GT(scene.ads->LastRewardTime(), wrap) << "stored in 64 bits";
    EXPECT_TRUE(scene.ads->IsUnlockTimerStarted());
}

TEST(RewardedAdsTest, WhileDisabledTheControllerHearsNothingOfTheDisplayRewardedAd) {
    AdsTestScene scene;
    scene.Start();
    ASSERT_TRUE(scene.AwaitRewardLoaded());
    Outcome outcome;
    Show(scene, outcome);
    ASSERT_TRUE(scene.AwaitFullScreen(1));
    // Disabled while the video is on screen, so the reward and the close both happen with the
    // controller unsubscribed.
    scene.ads->SetEnabled(false);
    EXPECT_EQ(scene.ads->RewardBasedVideo()->OnAdClosed.Count(), 0u);
    EXPECT_EQ(scene.ads->RewardBasedVideo()->OnUserEarnedReward.Count(), 0u);
    ASSERT_TRUE(scene.Act("complete").ok());
    scene.StepSeconds(0.2);
    EXPECT_EQ(outcome.rewarded + outcome.failed, 0);
    scene.ads->SetEnabled(true);
    // Exactly one, because a handler added twice would answer each close twice.
    EXPECT_EQ(scene.ads->RewardBasedVideo()->OnAdClosed.Count(), 1u) << "subscribed once again";
}

} // namespace
