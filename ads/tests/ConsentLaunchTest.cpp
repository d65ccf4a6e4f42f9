// Consent and the launch interstitial together over the desktop test networks on a phone: a first
// launch whose consent question is left open, then a second launch (the one with the launch
// interstitial), in Germany and in the United States.

#include "ads/tests/AdsTestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int RequestsOf(const AdsTestScene& scene, const std::string& unitId) {
    int count = 0;
    for (const DesktopKorvelAds::Request& request : scene.display->Requests()) {
        count += request.unitId == unitId;
    }
    return count;
}

void ExpectNothingAskedOf(const AdsTestScene& scene) {
    EXPECT_TRUE(scene.display->Requests().empty()) << scene.display->Requests().front().unitId;
    EXPECT_EQ(scene.video->Initialisations(), 0);
    EXPECT_TRUE(scene.video->Loads().empty());
}

TEST(ConsentLaunchTest, InGermanyNothingIsAskedForNorShownUntilTheQuestionIsAnswered) {
    AdsTestScene scene({.startAds = false, .region = "DE", .consent = true});
    scene.Start();
    scene.StepSeconds(5);
    EXPECT_TRUE(scene.consentPanel->ActiveSelf());
    ExpectNothingAskedOf(scene);

    // The second launch: the launch interstitial's turn, the question still open.
    scene.Restart(60);
    ASSERT_EQ(scene.splash->LaunchNumber(), 2);
    scene.StepSeconds(45);
    scene.PauseAndResume();
    scene.StepSeconds(2);
    EXPECT_TRUE(scene.consentPanel->ActiveSelf());
    EXPECT_EQ(scene.testScreen->Current(), nullptr) << "no ad over the consent panel";
    ExpectNothingAskedOf(scene);
    EXPECT_TRUE(scene.splash->AdsDue()) << "the launch interstitial waits for the answer";

    scene.gdpr->ClickNo();
    scene.StepSeconds(1);
    EXPECT_FALSE(scene.consentPanel->ActiveSelf());
    ASSERT_EQ(RequestsOf(scene, "launch-unit"), 1);
    for (const DesktopKorvelAds::Request& request : scene.display->Requests()) {
        EXPECT_EQ(request.request.Extra("npa"), "1") << request.kind << " " << request.unitId;
    }
    scene.PauseAndResume();
    ASSERT_TRUE(scene.AwaitFullScreen(2));
    EXPECT_FALSE(scene.splash->AdsDue());
}

TEST(ConsentLaunchTest, InTheUnitedStatesTheAdsStartAtOnceAndTheSecondLaunchShowsItsInterstitial) {
    AdsTestScene scene({.startAds = false, .region = "US", .consent = true});
    scene.Start();
    EXPECT_FALSE(scene.consentPanel->ActiveSelf());
    EXPECT_TRUE(scene.ads->StartedAds());
    EXPECT_FALSE(scene.display->Requests().empty());
    scene.StepSeconds(5);
    EXPECT_EQ(RequestsOf(scene, "launch-unit"), 0) << "an odd launch";

    scene.Restart(60);
    scene.StepSeconds(1.1);
    ASSERT_EQ(RequestsOf(scene, "launch-unit"), 1);
    for (const DesktopKorvelAds::Request& request : scene.display->Requests()) {
        EXPECT_EQ(request.request.Extra("npa"), "") << "no answer is needed here: personalised";
    }
    scene.StepSeconds(40);
    scene.PauseAndResume();
    ASSERT_TRUE(scene.AwaitFullScreen(2));
}

} // namespace
