#include "ads/tests/AdsTestScene.h"

#include <gtest/gtest.h>

namespace {

TEST(BannerHeightTest, TheHeightClassFollowsTheScreenHeightInDensityUnits) {
    struct Case {
        int height;
        float dpi;
        int expected;
    };
    const Case cases[] = {
        {800, 400, 70},   // 400 dpi: d = 2 (2.5 to the even neighbour); 400·d high → 32·d × 1.1
        {801, 400, 110},  // 400·d + 1 → 50·d
        {1440, 400, 110}, // 720·d → still 50·d
        {1441, 400, 198}, // taller → 90·d
        {1280, 160, 99},  {1920, 480, 165}, {800, 240, 70}, // 240 dpi: 1.5 goes to 2
        {320, 100, 35},                                     // 0.625 rounds to 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdsController::CalculateBannerHeight(c.height, c.dpi), c.expected)
            << c.height << " @ " << c.dpi;
    }
}

class BannerAreaTest : public ::testing::Test {
  protected:
    // Steps until the banner view reports its first load; returns that time.
    double AwaitFirstLoad(AdsTestScene& scene) {
        while (scene.layoutUpdates == 0 && scene.Now() < 5) {
            scene.StepFrames(1);
        }
        EXPECT_EQ(scene.layoutUpdates, 1);
        return scene.Now();
    }
    const void* OnScreen(AdsTestScene& scene) { return scene.testScreen->BannerOwner(); }
};

TEST_F(BannerAreaTest, TheFirstLoadHidesTheOfflineBannerAtOnceAndShowsTheNetworkBannerFourSecondsLater) {
    AdsTestScene scene;
    scene.Start();
    EXPECT_EQ(scene.offline.Count("show"), 0) << "waiting: the first request shows no offline banner";
    const double loaded = AwaitFirstLoad(scene);
    EXPECT_EQ(scene.offline.Count("hide"), 1);
    EXPECT_FALSE(scene.ads->UsesOfflineAds());
    EXPECT_EQ(OnScreen(scene), nullptr) << "both banners hidden during the hand-over";
    EXPECT_FLOAT_EQ(scene.ads->GetBannerHeight(), scene.ads->Banner()->GetHeightInPixels());

    scene.StepSeconds(3.2 - (scene.Now() - loaded) + 0.02);
    EXPECT_EQ(scene.offline.Count("hide"), 2) << "hidden once more at 3.2 s";
    EXPECT_EQ(OnScreen(scene), nullptr);
    scene.StepSeconds(3.95 - (scene.Now() - loaded));
    EXPECT_EQ(OnScreen(scene), nullptr);
    scene.StepSeconds(0.1);
    EXPECT_EQ(OnScreen(scene), scene.ads->Banner()) << "online 4 s after the load";
    EXPECT_EQ(scene.offline.Count("show"), 0);
}

// Lying, the network's banner stands under the tab view in its banner's proportions: flush left, or
// flush right where the tab view stands at the right (a right-to-left layout).
TEST_F(BannerAreaTest, LyingTheNetworkBannerStandsOnTheTabViewsSide) {
    for (const bool rightToLeft : {false, true}) {
        AdsTestScene scene({.rightToLeft = rightToLeft});
        scene.screen.width = 1920;
        scene.screen.height = 1080;
        scene.Start();
        AwaitFirstLoad(scene);
        scene.StepSeconds(4.1);
        ASSERT_EQ(OnScreen(scene), scene.ads->Banner()) << rightToLeft;
        const SceneObject* banner = scene.engine->Find("TestAds/Banner");
        ASSERT_NE(banner, nullptr);
        const Rect shown = banner->Layout().WorldRect();
        EXPECT_LT(shown.width, 1920 / 2) << rightToLeft;
        EXPECT_NEAR(rightToLeft ? shown.xMax() : shown.x, rightToLeft ? 1920 : 0, 0.5f) << rightToLeft;
        EXPECT_NEAR(shown.y, 0, 0.5f) << rightToLeft;
    }
}

TEST_F(BannerAreaTest, ARefreshNeitherHidesNorShowsTheNetworkBanner) {
    AdsTestScene scene;
    scene.Start();
    AwaitFirstLoad(scene);
    scene.StepSeconds(5);
    ASSERT_EQ(OnScreen(scene), scene.ads->Banner());
    const int hides = scene.offline.Count("hide");
    scene.StepSeconds(DesktopKorvelAds::kRefreshSeconds + 1);
    EXPECT_EQ(scene.layoutUpdates, 2) << "the refresh loaded";
    EXPECT_EQ(OnScreen(scene), scene.ads->Banner()) << "still shown";
    EXPECT_EQ(scene.offline.Count("hide"), hides + 1) << "only the load's own offline hide";

    scene.ads->HideBanner();
    scene.StepSeconds(DesktopKorvelAds::kRefreshSeconds + 5);
    EXPECT_EQ(scene.layoutUpdates, 3);
    EXPECT_EQ(OnScreen(scene), nullptr) << "a refresh does not show a hidden banner";
    scene.ads->ShowBanner();
    EXPECT_EQ(OnScreen(scene), scene.ads->Banner());
}

TEST_F(BannerAreaTest, WhileTheMenuIsOpenTheArrivingBannerStaysHidden) {
    AdsTestScene scene;
    scene.Start();
    scene.menuPanel->SetActive(true);
    AwaitFirstLoad(scene);
    scene.StepSeconds(5);
    EXPECT_EQ(OnScreen(scene), nullptr);
    scene.menuPanel->SetActive(false);
    scene.ads->ShowBanner();
    EXPECT_EQ(OnScreen(scene), scene.ads->Banner());
}

TEST_F(BannerAreaTest, AFailedLoadGivesTheAreaToTheOfflineBannerSizedInCanvasUnits) {
    struct Case {
        int width, height;
        bool rightToLeft;
        AdPosition position;
    };
    // Lying, the banner lies under the tab view: at the left, or at the right in a right-to-left
    // layout; upright it is centred either way.
    const Case cases[] = {{1080, 1920, false, AdPosition::Bottom},
                          {1920, 1080, false, AdPosition::BottomLeft},
                          {1080, 1920, true, AdPosition::Bottom},
                          {1920, 1080, true, AdPosition::BottomRight}};
    for (const Case& c : cases) {
        AdsTestScene scene({.display = DisplayAdsMode::NoFill, .rightToLeft = c.rightToLeft});
        scene.screen.width = c.width;
        scene.screen.height = c.height;
        scene.Start();
        scene.StepSeconds(1);
        ASSERT_TRUE(scene.ads->UsesOfflineAds());
        const int pixels = AdsController::CalculateBannerHeight(c.height, 480);
        ASSERT_FALSE(scene.offline.calls.empty());
        const RecordingOfflineBanners::Call& shown = scene.offline.calls.back();
        EXPECT_EQ(shown.op, "show");
        EXPECT_EQ(shown.value, static_cast<int>(pixels / 0.5f)) << "the canvas's vertical scale is 0.5";
        EXPECT_EQ(shown.position, c.position);
        EXPECT_FLOAT_EQ(scene.ads->GetBannerHeight(), static_cast<float>(pixels));
        EXPECT_EQ(OnScreen(scene), nullptr);
        EXPECT_EQ(scene.layoutUpdates, 0);
    }
}

TEST_F(BannerAreaTest, ARotationBeforeStartAdsDoesNothing) {
    AdsTestScene scene({.startAds = false});
    scene.Start();
    scene.ads->OnRotate();
    scene.StepSeconds(2);
    EXPECT_TRUE(scene.display->Requests().empty());
    EXPECT_EQ(scene.ads->Banner(), nullptr);
    EXPECT_FALSE(scene.ads->UsesOfflineAds());
    EXPECT_EQ(scene.offline.Count("show") + scene.offline.Count("hide"), 0);
}

TEST_F(BannerAreaTest, ARotationCoversWithTheOfflineBannerAndHandsOverToANewBannerView) {
    AdsTestScene scene;
    scene.Start();
    AwaitFirstLoad(scene);
    scene.StepSeconds(5);
    const int made = scene.display->ObjectsMade();
    scene.screen.width = 1920;
    scene.screen.height = 1080;
    scene.ads->OnRotate();
    EXPECT_EQ(OnScreen(scene), nullptr) << "the old banner view is gone";
    EXPECT_EQ(scene.display->ObjectsMade(), made + 1);
    ASSERT_FALSE(scene.offline.calls.empty());
    EXPECT_EQ(scene.offline.calls.back().op, "show");
    EXPECT_EQ(scene.offline.calls.back().position, AdPosition::BottomLeft);
    EXPECT_FLOAT_EQ(scene.ads->GetBannerHeight(), AdsController::CalculateBannerHeight(1080, 480));

    const double rotated = scene.Now();
    while (scene.layoutUpdates == 1 && scene.Now() < rotated + 2) {
        scene.StepFrames(1);
    }
    EXPECT_EQ(scene.offline.calls.back().op, "hide") << "the new load hides the offline banner";
    scene.StepSeconds(3.8);
    EXPECT_EQ(OnScreen(scene), nullptr) << "a new hand-over";
    scene.StepSeconds(0.3);
    EXPECT_EQ(OnScreen(scene), scene.ads->Banner());
}

TEST_F(BannerAreaTest, ARotationWithTheMenuOpenKeepsTheOfflineBannerHidden) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill});
    scene.Start();
    scene.StepSeconds(1);
    scene.menuPanel->SetActive(true);
    scene.ads->OnRotate();
    EXPECT_EQ(scene.offline.calls.back().op, "hide");
    EXPECT_FALSE(scene.offline.shown);
}

} // namespace
