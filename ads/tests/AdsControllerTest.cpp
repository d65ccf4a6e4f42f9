#include "ads/AdsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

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

} // namespace
