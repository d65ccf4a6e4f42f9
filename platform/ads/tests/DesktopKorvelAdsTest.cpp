#include "platform/ads/desktop/DesktopKorvelAds.h"
#include "platform/ads/tests/AdsTestEngine.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DesktopKorvelAdsTest : public ::testing::Test {
  protected:
    void Use(DisplayAdsMode mode) {
        network = std::make_unique<DesktopKorvelAds>(mode, 3);
        scene.screenAds->AddNetwork(*network);
        scene.engine.Step();
    }
    KorvelAdRequest Npa() const { return KorvelAdRequest::Builder().AddExtra("npa", "1").Build(); }

    AdsTestEngine scene;
    std::unique_ptr<DesktopKorvelAds> network;
};

TEST_F(DesktopKorvelAdsTest, ABannerLoadsAfterTheLatencyNeverInsideTheCallAndRefreshesEveryMinute) {
    Use(DisplayAdsMode::Fill);
    auto banner = network->CreateBannerView("unit", KorvelAdSize::SmartBanner, KorvelAdPosition::Bottom);
    std::vector<double> loads;
    banner->OnAdLoaded.Subscribe([&] { loads.push_back(scene.engine.Time().PreciseTime()); });
    const double asked = scene.engine.Time().PreciseTime();
    banner->LoadAd(Npa());
    EXPECT_TRUE(loads.empty());
    ASSERT_EQ(network->Requests().size(), 1u);
    EXPECT_EQ(network->Requests()[0].request.Extra("npa"), "1");
    scene.engine.StepSeconds(DesktopKorvelAds::kLoadLatency - 0.05);
    EXPECT_TRUE(loads.empty());
    scene.engine.StepSeconds(0.1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_GE(loads[0] - asked, DesktopKorvelAds::kLoadLatency);
    EXPECT_EQ(scene.screenAds->BannerOwner(), banner.get()) << "a loaded banner shows until hidden";
    // 320 dpi, 1920 pixels: 960 density units high, the tallest class.
    EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 180);
    banner->Hide();
    EXPECT_EQ(scene.screenAds->BannerOwner(), nullptr);
    scene.engine.StepSeconds(DesktopKorvelAds::kRefreshSeconds + 1);
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(scene.screenAds->BannerOwner(), nullptr) << "a refresh keeps it hidden";
    banner->Destroy();
    scene.engine.StepSeconds(DesktopKorvelAds::kRefreshSeconds + 1);
    EXPECT_EQ(loads.size(), 2u) << "a destroyed banner is silent";
}

TEST_F(DesktopKorvelAdsTest, ATappedBannerRaisesOpeningOnALaterFrame) {
    Use(DisplayAdsMode::Fill);
    auto banner = network->CreateBannerView("unit", KorvelAdSize::SmartBanner, KorvelAdPosition::Bottom);
    int openings = 0;
    banner->OnAdOpening.Subscribe([&] { ++openings; });
    banner->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    ASSERT_TRUE(scene.screenAds->Act("tap").ok());
    EXPECT_EQ(openings, 0);
    scene.engine.Step();
    EXPECT_EQ(openings, 1);
}

TEST_F(DesktopKorvelAdsTest, NoFillFailsEveryLoad) {
    Use(DisplayAdsMode::NoFill);
    auto rewarded = network->CreateRewardedAd("unit");
    int failures = 0;
    rewarded->OnAdFailedToLoad.Subscribe([&](const std::string&) { ++failures; });
    rewarded->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(rewarded->IsLoaded());
}

TEST_F(DesktopKorvelAdsTest, ARewardedVideoGrantsItsRewardAtTheEndBeforeItCloses) {
    Use(DisplayAdsMode::Fill);
    auto rewarded = network->CreateRewardedAd("unit");
    std::string notices;
    rewarded->OnAdOpening.Subscribe([&] { notices += "open "; });
    rewarded->OnUserEarnedReward.Subscribe([&](const KorvelReward&) { notices += "reward "; });
    rewarded->OnAdClosed.Subscribe([&] { notices += "close "; });
    rewarded->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    ASSERT_TRUE(rewarded->IsLoaded());
    rewarded->Show();
    EXPECT_EQ(notices, "");
    const SceneObject& card = *scene.screenAds->Object().Find("FullScreen/Card");
    EXPECT_TRUE(card.Find("Skip")->ActiveSelf());
    EXPECT_FALSE(card.Find("Close")->ActiveSelf());
    EXPECT_FALSE(scene.screenAds->Act("close").ok()) << "no close button before the end";
    scene.engine.StepSeconds(DesktopKorvelAds::kVideoSeconds + 0.1);
    EXPECT_EQ(notices, "open reward ");
    EXPECT_FALSE(card.Find("Skip")->ActiveSelf());
    EXPECT_TRUE(card.Find("Close")->ActiveSelf());
    EXPECT_FALSE(scene.screenAds->Act("skip").ok()) << "nothing to skip after the end";
    ASSERT_TRUE(scene.screenAds->Act("close").ok());
    scene.engine.Step();
    EXPECT_EQ(notices, "open reward close ");
    EXPECT_EQ(scene.screenAds->Current(), nullptr);
}

TEST_F(DesktopKorvelAdsTest, SkippingClosesWithoutAReward) {
    Use(DisplayAdsMode::Fill);
    auto rewarded = network->CreateRewardedAd("unit");
    std::string notices;
    rewarded->OnUserEarnedReward.Subscribe([&](const KorvelReward&) { notices += "reward "; });
    rewarded->OnAdClosed.Subscribe([&] { notices += "close "; });
    rewarded->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    rewarded->Show();
    scene.engine.StepSeconds(1);
    ASSERT_TRUE(scene.screenAds->Act("skip").ok());
    scene.engine.StepSeconds(DesktopKorvelAds::kVideoSeconds);
    EXPECT_EQ(notices, "close ");
}

TEST_F(DesktopKorvelAdsTest, FailShowLoadsButRefusesToShow) {
    Use(DisplayAdsMode::FailShow);
    auto rewarded = network->CreateRewardedAd("unit");
    auto interstitial = network->CreateInterstitial("unit");
    int failures = 0;
    rewarded->OnAdFailedToShow.Subscribe([&](const std::string&) { ++failures; });
    rewarded->LoadAd(Npa());
    interstitial->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    ASSERT_TRUE(rewarded->IsLoaded());
    ASSERT_TRUE(interstitial->IsLoaded());
    rewarded->Show();
    interstitial->Show();
    scene.engine.Step();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(scene.screenAds->Current(), nullptr);
}

TEST_F(DesktopKorvelAdsTest, FlakyAnswersDependOnTheSeedAlone) {
    auto outcomes = [](std::uint32_t seed) {
        AdsTestEngine scene;
        DesktopKorvelAds network(DisplayAdsMode::Flaky, seed);
        scene.screenAds->AddNetwork(network);
        auto ad = network.CreateRewardedAd("unit");
        std::string result;
        ad->OnAdLoaded.Subscribe([&] { result += "1"; });
        ad->OnAdFailedToLoad.Subscribe([&](const std::string&) { result += "0"; });
        for (int i = 0; i < 16; ++i) {
            ad->LoadAd(KorvelAdRequest::Builder().Build());
            scene.engine.StepSeconds(1);
        }
        return result;
    };
    const std::string first = outcomes(5);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_EQ(outcomes(5), first);
}

TEST_F(DesktopKorvelAdsTest, AnInterstitialShowsUntilClosedAndMustBeLoadedAgain) {
    Use(DisplayAdsMode::Fill);
    auto interstitial = network->CreateInterstitial("unit");
    interstitial->Show();
    EXPECT_EQ(scene.screenAds->Current(), nullptr) << "nothing loaded";
    interstitial->LoadAd(Npa());
    scene.engine.StepSeconds(1);
    interstitial->Show();
    EXPECT_NE(scene.screenAds->Current(), nullptr);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(scene.screenAds->Act("skip").ok());
    EXPECT_TRUE(scene.screenAds->Act("close").ok());
    EXPECT_EQ(scene.screenAds->Current(), nullptr);
    EXPECT_FALSE(scene.screenAds->Act("close").ok()) << "no ad on screen";
}

} // namespace
