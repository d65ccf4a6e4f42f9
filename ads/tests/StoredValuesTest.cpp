// Every preference the ads code reads, stored with extreme or damaged values before a launch: no
// arithmetic overflows (the sanitizer build stops on one), and each value is either used as it
// stands or taken as damaged (logged) with a safe meaning.

#include "ads/tests/AdsTestScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
// The time cases below are written as offsets in seconds from this start of the scene's clock.
constexpr std::int64_t kNow = AdsTestScene::kUnixStart;

// One launch on a phone in `region` with `key` stored as `value`.
struct StoredLaunch {
    // The value goes in with the scene's options, before Start, so the launch finds it as if an
    // earlier run had left it. The 1.5 seconds let the launch get far enough for the tests to look
    // at panels, requests and log.
    StoredLaunch(const std::string& key, std::int64_t value, const std::string& region = "US")
        : scene({.startAds = false, .region = region, .consent = true, .stored = {{key, value}}}) {
        scene.Start();
        scene.StepSeconds(1.5);
    }
    // Members are built in declaration order, so the capture exists before the scene and outlives
    // it. With the two swapped, a warning logged while the scene is built would be missed.
    LogCapture log;
    AdsTestScene scene;
};

TEST(StoredValuesTest, LaunchNumber) {
    // A stored count from 0 up to kMax32 is valid and goes up by one, 7 giving 8, but it stops at
    // kMax32 instead of wrapping. Anything outside that range restarts at 1 with a warning.
    const struct {
        std::int64_t stored;
        std::int32_t launch;
        bool damaged;
    } cases[] = {
        {0, 1, false},
        {7, 8, false},
        {kMax32 - 1, kMax32, false},
        {kMax32, kMax32, false},
        {std::int64_t{kMax32} + 1, 1, true},
        {-1, 1, true},
        {kMin32, 1, true},
        {kMax64, 1, true},
        {kMin64, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredLaunch launch(std::string(PostSplashController::kLaunchNumberKey), c.stored);
        EXPECT_EQ(launch.scene.splash->LaunchNumber(), c.launch);
        // The new number must also be written back. The default of 0 equals no expected launch, so
        // a missing key fails here.
        EXPECT_EQ(launch.scene.preferences->GetLong(PostSplashController::kLaunchNumberKey, 0), c.launch);
        EXPECT_EQ(launch.log.Contains(LogLevel::Warning, "\"launchNumber\""), c.damaged);
    }
}

TEST(StoredValuesTest, LastRewardedTime) {
    // A time slightly ahead of the clock is kept, while one an hour ahead or below zero is read as
    // 0. The value kMax64 - kRewardCoolDown is the largest to which the cool-down can be added
    // without overflow, and it must still be refused.
    const struct {
        std::int64_t stored;
        std::int64_t taken;
        bool coolDown; // runs at the start of the run
        bool damaged;
    } cases[] = {
        {0, 0, false, false},
        {kNow - 30, kNow - 30, true, false},
        {kNow - 61, kNow - 61, false, false},
        {kNow + 30, kNow + 30, true, false}, // the clock was set back a little
        {kNow + 3600, 0, false, true},
        {-1, 0, false, true},
        {kMax64, 0, false, true},
        {kMax64 - AdsController::kRewardCoolDown, 0, false, true},
        {kMin64, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredLaunch launch("LastRewardedTime", c.stored);
        EXPECT_EQ(launch.scene.ads->LastRewardTime(), c.taken);
        EXPECT_EQ(launch.scene.ads->IsUnlockTimerStarted(), c.coolDown);
        EXPECT_EQ(launch.log.Contains(LogLevel::Warning, "\"LastRewardedTime\""), c.damaged);
    }
}

TEST(StoredValuesTest, ConsentAnswerInAConsentCountry) {
    // Only 0 and 1 count as answers. kMin64 also catches a narrowing read: its low 32 bits are all
    // zero, so cut to 32 bits it would pass for the answer 0.
    const struct {
        std::int64_t stored;
        std::optional<std::string> npaExtra; // none: the question is asked, nothing requested
    } cases[] = {
        {0, ""},
        {1, "1"},
        {-1, std::nullopt},
        {2, std::nullopt},
        {kMax32, std::nullopt},
        {kMin32, std::nullopt},
        {kMax64, std::nullopt},
        {kMin64, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredLaunch launch("NPA", c.stored, "DE");
        EXPECT_EQ(launch.scene.consentPanel->ActiveSelf(), !c.npaExtra);
        EXPECT_EQ(launch.scene.ads->StartedAds(), c.npaExtra.has_value());
        if (c.npaExtra) {
            // This has to stop the test, because front() on an empty list is undefined.
            ASSERT_FALSE(launch.scene.display->Requests().empty());
            EXPECT_EQ(launch.scene.display->Requests().front().request.Extra("npa"), *c.npaExtra);
        } else {
            EXPECT_TRUE(launch.scene.display->Requests().empty());
        }
        EXPECT_EQ(launch.log.Contains(LogLevel::Warning, "\"NPA\""), c.stored != 0 && c.stored != 1);
    }
}

TEST(StoredValuesTest, UnderSixteenAnswer) {
    // A damaged answer brings the question back, and until it is answered the player counts as a
    // child, the stricter of the two ages.
    const struct {
        std::int64_t stored;
        bool asked; // the age panel shows again
        int age;
    } cases[] = {
        {0, false, GDPR::kAdultAge}, {1, false, GDPR::kChildAge},     {2, true, GDPR::kChildAge},
        {-1, true, GDPR::kChildAge}, {kMax64, true, GDPR::kChildAge}, {kMin64, true, GDPR::kChildAge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredLaunch launch(std::string(GDPR::kUnder16Key), c.stored);
        EXPECT_EQ(launch.scene.agePanel->ActiveSelf(), c.asked);
        ASSERT_FALSE(launch.scene.ages.empty());
        EXPECT_EQ(launch.scene.ages.back(), c.age);
    }
}

TEST(StoredValuesTest, RatingPromptCounts) {
    // A count of 2 opens the prompt at the next save, while the extreme counts must neither open
    // it nor overflow when a picture is added. A showTime still ahead of the clock holds the
    // prompt back; one far in the past does not.
    const struct {
        const char* key;
        std::int64_t stored;
        bool opens; // at the next saved picture
    } cases[] = {
        {"savedPictures", 2, true},       {"savedPictures", kMax32, false}, {"savedPictures", kMin32, false},
        {"savedPictures", kMax64, false}, {"showTime", kMax32, false},      {"showTime", kMin32, true},
        {"showTime", kNow + 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        StoredLaunch launch(c.key, c.stored);
        // The key is a plain char pointer, so it is made a string to compare the text and not the
        // addresses.
        if (std::string(c.key) == "showTime") {
            // Only one key is stored per launch, so the count is put one short of the prompt here,
            // leaving showTime alone to decide.
            launch.scene.preferences->SetInt(Rater::kSavedPicturesKey, Rater::kPromptAtSavedPicture - 1);
        }
        launch.scene.rater->OnPictureSaved();
        EXPECT_EQ(launch.scene.ratePanel->ActiveSelf(), c.opens);
    }
}

} // namespace
