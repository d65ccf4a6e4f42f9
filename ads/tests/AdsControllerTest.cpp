#include "ads/AdsController.h"
#include "ads/tests/AdsTestScene.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

class AdsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        engine.Shutdown();
        Log::SetQuiet(false);
    }

    AdsController& Add(const char* name) { return engine.CreateObject(name).AddComponent<AdsController>(); }

    Engine engine;
};

TEST_F(AdsControllerTest, TheAwakeControllerIsTheSingleInstanceUntilItIsDestroyed) {
    AdsController& ads = Add("ads");
    EXPECT_EQ(AdsController::i, nullptr) << "registered when it awakes, not when it is added";
    engine.Step();
    EXPECT_EQ(AdsController::i, &ads);
    ads.Object().Destroy();
    engine.Step();
    EXPECT_EQ(AdsController::i, nullptr);
}

TEST_F(AdsControllerTest, ASecondControllerIsAnErrorAndTakesOver) {
    AdsController& first = Add("first");
    engine.Step();
    LogCapture log;
    AdsController& second = Add("second");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Too many ads"));
    EXPECT_EQ(AdsController::i, &second);
    first.Object().Destroy();
    engine.Step();
    EXPECT_EQ(AdsController::i, &second) << "the older one going does not clear the newer one";
}

TEST_F(AdsControllerTest, WithoutAnAdNetworkNoInterstitialIsShownAndThereIsNoBanner) {
    AdsController& ads = Add("ads");
    engine.Step();
    LogCapture log;
    EXPECT_FALSE(ads.ShowInterstitial());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial not shown"));
    ads.OnRotate();
    EXPECT_EQ(ads.GetBannerHeight(), 0);
}

// ---- Requests ----

const std::string kNpa = "npa";

TEST(AdsRequestsTest, NothingIsRequestedBeforeStartAdsAndEverythingAfter) {
    AdsTestScene scene({.startAds = false});
    scene.Start();
    scene.StepSeconds(10);
    EXPECT_TRUE(scene.display->Requests().empty());
    EXPECT_EQ(scene.video->Initialisations(), 0);
    EXPECT_TRUE(scene.video->Loads().empty());
    EXPECT_FALSE(scene.ads->IsRewardLoaded());
    EXPECT_EQ(scene.offline.Count("show"), 0);

    scene.ads->StartAds();
    std::vector<std::string> kinds;
    for (const auto& request : scene.display->Requests()) {
        kinds.push_back(request.kind + " " + request.unitId);
    }
    const AdsSettings settings;
    EXPECT_EQ(kinds, (std::vector<std::string>{"banner " + settings.KORVEL_ANDROIDbannerId,
                                               "interstitial " + settings.KORVEL_ANDROIDinterstitialId,
                                               "rewarded " + settings.KORVEL_ANDROIDrewardId}));
    EXPECT_EQ(scene.video->Initialisations(), 1);
    EXPECT_EQ(scene.video->GameId(), settings._androidGameId);
    EXPECT_TRUE(scene.video->TestMode());
    scene.StepSeconds(2);
    EXPECT_EQ(scene.video->Loads(), (std::vector<std::string>{"Rewarded_Android", "Interstitial_Android"}));
    EXPECT_TRUE(scene.ads->IsRewardLoaded());
}

TEST(AdsRequestsTest, TheConsentAnswerShapesEveryRequestAndTheVideoMetadata) {
    struct Case {
        std::optional<int> npa;
        bool nonPersonalised;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.npa ? std::to_string(*c.npa) : std::string("absent"));
        AdsTestScene scene({.npa = c.npa});
        scene.Start();
        scene.StepSeconds(1);
        ASSERT_EQ(scene.display->Requests().size(), 3u);
        for (const auto& request : scene.display->Requests()) {
            EXPECT_EQ(request.request.Extras().size(), c.nonPersonalised ? 1u : 0u) << request.kind;
            EXPECT_EQ(request.request.Extra(kNpa), c.nonPersonalised ? "1" : "") << request.kind;
        }
        const auto& records = scene.video->MetaData();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].Category(), "user");
        EXPECT_EQ(records[1].Category(), "gdpr");
        EXPECT_EQ(records[2].Category(), "privacy");
        const std::string yes = c.nonPersonalised ? "true" : "false",
                          no = c.nonPersonalised ? "false" : "true";
        EXPECT_EQ(records[0].Values(), (std::map<std::string, std::string>{{"nonbehavioral", yes}}));
        EXPECT_EQ(records[1].Values(), (std::map<std::string, std::string>{{"consent", no}}));
        EXPECT_EQ(records[2].Values(), (std::map<std::string, std::string>{{"consent", no}}));
    }
}

TEST(AdsRequestsTest, AnsweringTheConsentAgainRepeatsTheRequestsOnTheSameObjects) {
    AdsTestScene scene;
    scene.Start();
    scene.StepSeconds(1);
    const int made = scene.display->ObjectsMade();
    scene.ads->StartAds();
    EXPECT_EQ(scene.display->Requests().size(), 6u);
    EXPECT_EQ(scene.display->ObjectsMade(), made);
    EXPECT_EQ(scene.video->Initialisations(), 2);
}

TEST(AdsRequestsTest, OnTheDesktopTheDisplayNetworkIsNeitherMadeNorAsked) {
    AdsTestScene scene({.platform = RunningPlatform::Desktop});
    scene.Start();
    scene.StepSeconds(2);
    EXPECT_EQ(scene.display->ObjectsMade(), 0);
    EXPECT_TRUE(scene.display->Requests().empty());
    ASSERT_TRUE(scene.interstitial->IsLoaded()) << "the video network works on the desktop";
    const std::size_t loads = scene.video->Loads().size();
    LogCapture log;
    EXPECT_FALSE(scene.ads->ShowInterstitial());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial not shown"));
    scene.StepFrames(2);
    EXPECT_EQ(scene.video->Showing(), "");
    EXPECT_EQ(scene.video->Loads().size(), loads) << "no SDK was touched";
    EXPECT_EQ(scene.testScreen->Current(), nullptr);
}

TEST(AdsRequestsTest, AnInitialisationFailureIsRetriedEverySecondUntilItSucceeds) {
    AdsTestScene scene({.video = VideoAdsMode::FailInit});
    LogCapture log;
    scene.Start();
    scene.StepSeconds(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error Init Vidora Ads: INTERNAL_ERROR - "));
    EXPECT_EQ(scene.video->Initialisations(), 1);
    scene.StepSeconds(0.7);
    EXPECT_EQ(scene.video->Initialisations(), 1) << "not before a second has passed";
    scene.StepSeconds(0.2);
    EXPECT_EQ(scene.video->Initialisations(), 2) << "again one second after the failure";
    scene.StepSeconds(1.3);
    EXPECT_EQ(scene.video->Initialisations(), 3);
    scene.StepSeconds(1);
    EXPECT_EQ(scene.video->Initialisations(), 3) << "no retry after the success";
    EXPECT_TRUE(scene.video->IsInitialized());
    EXPECT_EQ(scene.video->MetaData().size(), 3u);
}

// ---- Interstitials ----

TEST(AdsInterstitialTest, TheDisplayInterstitialComesFirstAndTheNextIsRequestedAtOnce) {
    AdsTestScene scene;
    scene.Start();
    scene.StepSeconds(1);
    ASSERT_TRUE(scene.ads->Interstitial()->IsLoaded());
    ASSERT_TRUE(scene.interstitial->IsLoaded());
    EXPECT_TRUE(scene.ads->ShowInterstitial());
    ASSERT_NE(scene.testScreen->Current(), nullptr);
    EXPECT_EQ(scene.display->Requests().back().kind, "interstitial");
    EXPECT_EQ(scene.video->Showing(), "");
    EXPECT_TRUE(scene.interstitial->IsLoaded()) << "the video interstitial was not used";
    EXPECT_TRUE(scene.Act("close").ok());
    EXPECT_EQ(scene.testScreen->Current(), nullptr);
}

TEST(AdsInterstitialTest, WithoutADisplayInterstitialTheVideoOneShowsAndWithNeitherNothingDoes) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill});
    scene.Start();
    scene.StepSeconds(1);
    EXPECT_TRUE(scene.ads->ShowInterstitial());
    EXPECT_FALSE(scene.interstitial->IsLoaded()) << "a new load starts with the show";
    scene.StepFrames(1);
    EXPECT_EQ(scene.video->Showing(), "Interstitial_Android");
    EXPECT_FALSE(scene.ads->ShowInterstitial()) << "neither network has one loaded now";
    ASSERT_TRUE(scene.Act("skip").ok());
    scene.StepSeconds(1);
    EXPECT_TRUE(scene.interstitial->IsLoaded());
}

} // namespace
