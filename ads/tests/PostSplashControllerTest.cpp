// The launch interstitial over a recording display network: which launches show it, when a resume
// counts, the loading screen, the "npa" extra and the hand-over to the ad controller.

#include "ads/PostSplashController.h"
#include "ads/tests/ScratchDataTest.h"

#include "platform/ads/KorvelAds.h"
#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the display network and records each unit id, request and show in plain fields
// that the tests read. The ads it hands out keep a reference back to it, so it has to outlive
// them.
struct Network : KorvelAds {
    struct Interstitial : KorvelInterstitial {
        explicit Interstitial(Network& network) : network(network) {}
        void LoadAd(const KorvelAdRequest& request) override { network.requests.push_back(request); }
        // Reads the flag at the moment of the call, so a test can change fills after the ad was
        // created and the new value counts at once.
        bool IsLoaded() const override { return network.fills; }
        void Show() override { ++network.shown; }
        Network& network;
    };
    std::unique_ptr<KorvelBannerView> CreateBannerView(const std::string&, KorvelAdSize,
                                                       KorvelAdPosition) override {
        return nullptr;
    }
    std::unique_ptr<KorvelInterstitial> CreateInterstitial(const std::string& unitId) override {
        units.push_back(unitId);
        return std::make_unique<Interstitial>(*this);
    }
    std::unique_ptr<KorvelRewardedAd> CreateRewardedAd(const std::string&) override { return nullptr; }

    bool fills = true;
    std::vector<std::string> units;
    std::vector<KorvelAdRequest> requests;
    int shown = 0;
};

// One run of the app on a phone, over the shared data directory.
struct Launch {
    // `startAt`: frame-clock seconds that pass before the component comes to life.
    Launch(DataDirectory& data, RunningPlatform platform = RunningPlatform::Android, double startAt = 0)
        : store(data), info(platform, "English", "DE", false) {
        engine.SetPreferences(&store);
        // Moves the clock before the component exists, so running time and the component's own age
        // can differ. With startAt 41 the clock is past forty seconds while the component has yet
        // to see its first frame.
        engine.StepSeconds(startAt);
        engine.Provide(&info);
        engine.Provide<KorvelAds>(&network);
        loading = &engine.CreateObject("Loading");
        // Starts hidden, so an active loading screen later in a test can only mean that the
        // controller turned it on.
        loading->SetActive(false);
        SceneObject& object = engine.CreateObject("PostSplash");
        splash = &object.AddComponent<PostSplashController>();
        // The fields are filled after AddComponent and before the next step, so the first frame
        // the component takes part in already finds them set.
        splash->LoadingScreen = loading;
        splash->ANDROIDinterstitialId = "launch-unit";
        splash->fallbackInterstitial = [this] { ++fallbacks; };
        // Looks settled up on each call, so a test can change the answer in the middle of a run.
        // Both lambdas hold this, which means a Launch must stay where it was built.
        splash->consentSettled = [this] { return settled; };
        engine.Step();
    }
    // Shuts the engine down while the store, platform info and network it was given still exist.
    // The member order backs this up: the engine is declared after those three and so is destroyed
    // before them.
    ~Launch() { engine.Shutdown(); }

    void ResumeAt(double seconds) {
        // The argument is a point on the frame clock, not a delay: from 1.1, ResumeAt(30) steps
        // 28.9 seconds. Later calls in a test therefore need growing times, or the step would be
        // negative.
        engine.StepSeconds(seconds - engine.Time().PreciseTime());
        engine.SetPaused(true);
        // Gives the paused state a frame of its own, so the component can see the pause before the
        // resume that follows.
        engine.Step();
        engine.SetPaused(false);
        engine.Step();
    }

    PreferenceStore store;
    PlatformInfo info;
    Network network;
    Engine engine;
    SceneObject* loading = nullptr;
    PostSplashController* splash = nullptr;
    int fallbacks = 0;
    // The consent answer is known (or not needed here).
    bool settled = true;
};

class PostSplashControllerTest : public ScratchDataTest {
  protected:
    PostSplashControllerTest() : ScratchDataTest("am-post-splash") {}
    // Runs a whole launch and destroys it, which leaves a stored count of 1, so the next Launch
    // over the same data is number 2.
    void FirstLaunchDone() {
        Launch first(*data);
        first.engine.StepSeconds(2);
    }
};

TEST_F(PostSplashControllerTest, TheFirstLaunchNeverShowsItAndTheCountIsStored) {
    {
        // The inner scope ends this launch before the second one opens its own store, so the count
        // can only travel through the data directory.
        Launch first(*data);
        EXPECT_EQ(first.splash->LaunchNumber(), 1);
        // 45 is past the forty-second mark, so the launch number is the only thing left that can
        // hold the ad back.
        first.ResumeAt(45);
        first.engine.StepSeconds(2);
        EXPECT_TRUE(first.network.requests.empty());
        EXPECT_EQ(first.network.shown, 0);
        EXPECT_FALSE(first.loading->ActiveSelf());
    }
    Launch second(*data);
    EXPECT_EQ(second.splash->LaunchNumber(), 2);
    EXPECT_EQ(second.store.GetInt(PostSplashController::kLaunchNumberKey, 0), 2);
}

TEST_F(PostSplashControllerTest,
       TheSecondLaunchShowsItOnTheFirstResumeAfterFortySecondsBehindTheLoadingScreen) {
    FirstLaunchDone();
    Launch second(*data);
    EXPECT_TRUE(second.network.requests.empty()); // Init runs after a second
    // Goes just past the one-second delay before Init, which is when the unit is created and the
    // first request sent.
    second.engine.StepSeconds(1.1);
    ASSERT_EQ(second.network.units, std::vector<std::string>{"launch-unit"});
    EXPECT_EQ(second.network.requests.size(), 1u);
    EXPECT_TRUE(second.splash->AdsDue());
    // 30 is under forty, so this resume is ignored. It doesn't use up the launch's turn either,
    // since the resume at 41 still works.
    second.ResumeAt(30);
    second.engine.StepSeconds(2);
    EXPECT_EQ(second.network.shown, 0);
    EXPECT_FALSE(second.loading->ActiveSelf());
    second.ResumeAt(41);
    EXPECT_TRUE(second.loading->ActiveSelf());
    EXPECT_EQ(second.network.shown, 0);
    // The resume only raises the loading screen. The ad follows about a second later, and the
    // screen is hidden again by then.
    second.engine.StepSeconds(1.1);
    EXPECT_EQ(second.network.shown, 1);
    EXPECT_FALSE(second.loading->ActiveSelf());
    EXPECT_FALSE(second.splash->AdsDue());
    EXPECT_EQ(second.network.requests.size(), 2u); // asked again after the show
    // One per run.
    second.ResumeAt(60);
    second.engine.StepSeconds(2);
    EXPECT_EQ(second.network.shown, 1);
}

TEST_F(PostSplashControllerTest, AResumeBeforeInitDoesNothing) {
    FirstLaunchDone();
    // Past 40 seconds of running time already, but inside the component's first second.
    Launch second(*data, RunningPlatform::Android, 41);
    second.ResumeAt(41.3);
    EXPECT_FALSE(second.loading->ActiveSelf());
    // By now Init has run, and still nothing shows: the early resume was dropped, not kept for
    // later.
    second.engine.StepSeconds(2);
    EXPECT_EQ(second.network.shown, 0);
}

TEST_F(PostSplashControllerTest, NotLoadedHandsOverToTheAdController) {
    FirstLaunchDone();
    Launch second(*data);
    // Flipped before Init creates the ad. The resume at 41 still counts, so what is tested is the
    // missing fill and not the timing.
    second.network.fills = false;
    second.ResumeAt(41);
    second.engine.StepSeconds(1.1);
    EXPECT_EQ(second.network.shown, 0);
    EXPECT_EQ(second.fallbacks, 1);
    // Handing over spends the launch's turn just as a show does.
    EXPECT_FALSE(second.splash->AdsDue());
}

TEST_F(PostSplashControllerTest, NothingIsAskedForOrShownUntilConsentIsSettled) {
    FirstLaunchDone();
    Launch second(*data);
    // The constructor has already stepped one frame, but Init waits a second, so no request can
    // have gone out before the answer is withdrawn.
    second.settled = false;
    second.engine.StepSeconds(1.1);
    EXPECT_TRUE(second.splash->AdsDue()) << "the launch's turn waits";
    EXPECT_TRUE(second.network.units.empty());
    EXPECT_TRUE(second.network.requests.empty());
    second.ResumeAt(45);
    second.engine.StepSeconds(2);
    EXPECT_FALSE(second.loading->ActiveSelf()) << "nothing covers the open question";
    EXPECT_EQ(second.network.shown + second.fallbacks, 0);
    EXPECT_TRUE(second.splash->AdsDue());

    second.settled = true;
    // One frame after the answer arrives is enough for the request. The resume at 45 isn't made up
    // for, so the test needs another at 60.
    second.engine.Step();
    ASSERT_EQ(second.network.requests.size(), 1u) << "asked for once the answer is known";
    second.ResumeAt(60);
    second.engine.StepSeconds(1.1);
    EXPECT_EQ(second.network.shown, 1);
}

// Asked once consent is settled, so "NPA" holds the answer (absent where none is needed).
TEST_F(PostSplashControllerTest, OnlyAStoredRefusalAsksForNonPersonalisedAds) {
    for (std::optional<int> npa : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1}}) {
        SCOPED_TRACE(npa ? std::to_string(*npa) : "absent");
        // Drops the NPA value left by the previous round. That round's Launch went out of scope at
        // the end of the loop body, so no store is open on the file here.
        fs::remove(root / PreferenceStore::DefaultFileName);
        {
            PreferenceStore store(*data);
            // A stored 1 makes the next Launch number 2, without running a first launch that could
            // touch the other keys. The scope closes this store before Launch opens one.
            store.SetInt(PostSplashController::kLaunchNumberKey, 1);
            if (npa) {
                store.SetInt("NPA", *npa);
            }
        }
        Launch second(*data);
        second.engine.StepSeconds(1.1);
        ASSERT_EQ(second.network.requests.size(), 1u);
        // An empty optional never equals 1, so both the absent and the 0 case expect an empty
        // extra.
        EXPECT_EQ(second.network.requests[0].Extra("npa"), npa == 1 ? "1" : "");
    }
}

TEST_F(PostSplashControllerTest, TheDesktopAsksForNothing) {
    { Launch first(*data, RunningPlatform::Desktop); }
    Launch second(*data, RunningPlatform::Desktop);
    // On Android a second launch resumed at 41 would go on to show the ad, so the platform alone
    // makes the difference.
    second.ResumeAt(41);
    second.engine.StepSeconds(1.1);
    EXPECT_TRUE(second.network.units.empty());
    EXPECT_FALSE(second.loading->ActiveSelf());
    EXPECT_FALSE(second.splash->AdsDue());
}

} // namespace
