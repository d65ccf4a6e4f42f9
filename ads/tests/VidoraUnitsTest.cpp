#include "ads/tests/AdsTestScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int CountLines(const LogCapture& log, const std::string& start) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLine& line) {
        return line.text.rfind(start, 0) == 0;
    }));
}

TEST(VidoraUnitsTest, PlacementNamesFollowThePlatform) {
    struct Case {
        RunningPlatform platform;
        const char* rewarded;
        const char* interstitial;
    };
    for (const Case& c : {Case{RunningPlatform::Android, "Rewarded_Android", "Interstitial_Android"},
                          Case{RunningPlatform::Ios, "Rewarded_Android", "Interstitial_iOS"},
                          Case{RunningPlatform::Desktop, "Rewarded_Android", "Interstitial_Android"}}) {
        AdsTestScene scene({.platform = c.platform});
        scene.Start();
        EXPECT_EQ(scene.rewarded->AdUnitId(), c.rewarded);
        EXPECT_EQ(scene.interstitial->AdUnitId(), c.interstitial);
    }
}

TEST(VidoraUnitsTest, LoadsAreLoggedAndANoticeForAnotherPlacementChangesNothing) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill});
    LogCapture log;
    scene.Start();
    scene.StepSeconds(1.5);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading Ad: Rewarded_Android"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Ad Loaded: Rewarded_Android"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading Ad: Interstitial_Android"));
    ASSERT_TRUE(scene.rewarded->IsLoaded());

    int rewarded = 0, failed = 0;
    scene.rewarded->ShowAd([&] { ++rewarded; }, [&] { ++failed; });
    scene.StepFrames(2);
    scene.rewarded->OnVidoraAdsShowComplete("Interstitial_Android", VidoraShowCompletionState::Completed);
    scene.rewarded->OnVidoraAdsShowFailure("Other", VidoraShowError::InternalError, "x");
    scene.rewarded->OnVidoraAdsFailedToLoad("Other", VidoraLoadError::NoFill, "x");
    EXPECT_EQ(rewarded + failed, 0);
    EXPECT_TRUE(scene.rewarded->IsLoaded()) << "still playing, still loaded";
    EXPECT_FALSE(scene.rewarded->Retry().Pending());
    ASSERT_TRUE(scene.Act("complete").ok());
    scene.StepFrames(2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Vidora Ads Rewarded Ad Completed"));
    // A second completion notice for the same show finds no listeners left.
    scene.rewarded->OnVidoraAdsShowComplete("Rewarded_Android", VidoraShowCompletionState::Completed);
    EXPECT_EQ(rewarded, 1);
}

TEST(VidoraUnitsTest, TheInterstitialIsNotLoadedFromTheMomentItShows) {
    AdsTestScene scene({.platform = RunningPlatform::Desktop});
    LogCapture log;
    scene.Start();
    scene.StepSeconds(1.5);
    ASSERT_TRUE(scene.interstitial->IsLoaded());
    scene.interstitial->ShowAd();
    EXPECT_FALSE(scene.interstitial->IsLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Showing Ad: Interstitial_Android"));
    scene.StepFrames(1);
    EXPECT_EQ(scene.video->Showing(), "Interstitial_Android");
    scene.StepSeconds(1);
    EXPECT_TRUE(scene.interstitial->IsLoaded()) << "the next one loaded while this one plays";
}

TEST(VidoraUnitsTest, ShowingWithNothingLoadedIsAShowFailureThatReloads) {
    AdsTestScene scene({.video = VideoAdsMode::NoFill});
    scene.Start();
    scene.StepFrames(30);
    LogCapture log;
    int rewarded = 0, failed = 0;
    scene.rewarded->ShowAd([&] { ++rewarded; }, [&] { ++failed; });
    scene.StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Error showing Ad Unit Rewarded_Android: NOT_READY - "));
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(CountLines(log, "Loading Ad: Rewarded_Android"), 1);
}

TEST(VidoraUnitsTest, RepeatedLoadFailuresGiveOneLinePerFailureAndPerRetryAndNeverABusyLoop) {
    AdsTestScene scene({.video = VideoAdsMode::NoFill});
    LogCapture log;
    scene.Start();
    const std::string placement = "Rewarded_Android";
    std::vector<double> loadTimes;
    std::vector<std::uint64_t> loadFrames;
    std::size_t seen = 0;
    const double minutes = 3;
    while (scene.Now() < minutes * 60) {
        scene.StepFrames(1);
        const auto& loads = scene.video->Loads();
        for (; seen < loads.size(); ++seen) {
            if (loads[seen] == placement) {
                loadTimes.push_back(scene.Now());
                loadFrames.push_back(scene.engine->Time().FrameCount());
            }
        }
    }
    const int failures = CountLines(log, "Error loading Ad Unit: " + placement + " - NO_FILL - ");
    const int loads = CountLines(log, "Loading Ad: " + placement);
    ASSERT_EQ(loads, static_cast<int>(loadTimes.size()));
    EXPECT_GE(failures, loads - 1);
    EXPECT_LE(failures, loads) << "one failure line per load, one load line per retry";
    // Waits of 1, 2, 4 ... frames reach 30 s after about 11 retries; then one a 30 s.
    EXPECT_GE(loads, 12);
    EXPECT_LE(loads, 12 + static_cast<int>(minutes * 2) + 2);
    for (std::size_t i = 1; i < loadFrames.size(); ++i) {
        EXPECT_GT(loadFrames[i], loadFrames[i - 1]) << "never two loads in one frame";
        EXPECT_LE(loadTimes[i] - loadTimes[i - 1], LoadRetry::kMaxDelaySeconds + 0.1);
    }
    // Each gap is the frame the failure notice takes plus the wait, which doubles from one frame.
    ASSERT_GE(loadFrames.size(), 6u);
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(loadFrames[i] - loadFrames[i - 1], 1u + (1u << (i - 1))) << i;
    }
}

} // namespace
