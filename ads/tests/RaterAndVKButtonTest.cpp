// The rating prompt's buttons (what they store and open) and the VK link's languages.

#include "ads/Rater.h"
#include "ads/VKButton.h"
#include "ads/tests/ScratchDataTest.h"

#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/native/desktop/DesktopUrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fixed start for the wall clock, so the tests can work out the stored times exactly. It still
// fits in 32 bits after thirty days are added.
constexpr std::int64_t kNow = 1700000000;

// Holds one engine, store and address opener for each test. A test calls Device first to choose
// the language, then creates the component it wants to try. The store is optional because it needs
// the data directory, which is ready only after the base SetUp.
class RaterAndVKButtonTest : public ScratchDataTest {
  protected:
    RaterAndVKButtonTest() : ScratchDataTest("am-rater") {}
    void SetUp() override {
        ScratchDataTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the code below would go on to use a data directory that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        store.emplace(*data);
        engine.Time().SetUnixStart(kNow);
        engine.SetPreferences(&*store);
        engine.Provide<UrlOpener>(&opener);
    }
    void TearDown() override {
        // The engine goes first, as it still points at the store over the directory that the base
        // class then tears down.
        engine.Shutdown();
        ScratchDataTest::TearDown();
    }
    void Device(const std::string& language) {
        // Builds the new info in the same storage, so a second call in one test replaces what the
        // earlier pointer refers to. Providing it again follows each change of language.
        platform.emplace(RunningPlatform::Android, language, "", false, "com.example.avatars");
        engine.Provide(&*platform);
    }
    // Needs Device to have been called. The panel starts hidden and is assigned before the first
    // step, so the tests can read its active state as whether the prompt is open.
    Rater& MakeRater() {
        SceneObject& object = engine.CreateObject("Rater");
        panel = &engine.CreateObject("RatePanel");
        panel->SetActive(false);
        Rater& rater = object.AddComponent<Rater>();
        rater.panel = panel;
        engine.Step();
        return rater;
    }

    std::optional<PreferenceStore> store;
    std::optional<PlatformInfo> platform;
    DesktopUrlOpener opener{false};
    Engine engine;
    SceneObject* panel = nullptr;
};

TEST_F(RaterAndVKButtonTest, OKStoresThirtyDaysFromNowAndOpensThisAppsStorePage) {
    Device("English");
    Rater& rater = MakeRater();
    // Lets the clock leave its start value, so a time counted from the start of the engine would
    // fail the checks below.
    engine.StepSeconds(10);
    rater.Open();
    EXPECT_TRUE(panel->ActiveSelf());
    rater.ClickOK();
    EXPECT_FALSE(panel->ActiveSelf());
    const std::int32_t opened = engine.Time().UnixSeconds();
    // A lower bound, because the stepped frames can carry the clock slightly past ten seconds.
    EXPECT_GE(opened, kNow + 10);
    // Reads through a second store over the same directory, so the value must have been written
    // out and not just held in memory. 2592000 is 30 × 86400 seconds.
    EXPECT_EQ(PreferenceStore(*data).GetInt(Rater::kShowTimeKey, 0), opened + 2592000);
    ASSERT_EQ(opener.Opened().size(), 1u);
    EXPECT_EQ(opener.Opened()[0], std::string(DesktopUrlOpener::kStoreWebPage) + "com.example.avatars");
}

TEST_F(RaterAndVKButtonTest, CancelStoresSevenDaysFromWhenThePromptOpened) {
    Device("English");
    Rater& rater = MakeRater();
    rater.Open();
    const std::int32_t opened = engine.Time().UnixSeconds();
    engine.StepSeconds(5); // the time counts from the prompt's opening, not from the tap
    rater.ClickCancel();
    // 604800 is 7 × 86400 seconds. Counting from the tap instead would give a value about 5 higher
    // and fail here.
    EXPECT_EQ(store->GetInt(Rater::kShowTimeKey, 0), opened + 604800);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(opener.Opened().empty());
}

TEST_F(RaterAndVKButtonTest, TheThirdSavedPictureOpensThePromptOnceWhenItsTimeHasCome) {
    Device("English");
    Rater& rater = MakeRater();
    rater.OnPictureSaved();
    rater.OnPictureSaved();
    EXPECT_FALSE(panel->ActiveSelf()) << "two pictures are not yet enough";
    rater.OnPictureSaved();
    EXPECT_TRUE(panel->ActiveSelf());
    rater.ClickCancel();
    rater.OnPictureSaved();
    EXPECT_FALSE(panel->ActiveSelf()) << "it opens by itself only once";
    // Four pictures were saved but the count stays at 3, so counting stops once the prompt has
    // opened. The cancel also set a reminder seven days ahead, so the closed panel alone wouldn't
    // prove this.
    EXPECT_EQ(store->GetInt(Rater::kSavedPicturesKey, 0), 3);
}

TEST_F(RaterAndVKButtonTest, TheThirdSavedPictureWaitsForAReminderTimeStillToCome) {
    Device("English");
    // One hour ahead, 1700003600, and written before the component exists. Three saves would
    // otherwise open the prompt.
    store->SetInt(Rater::kShowTimeKey, static_cast<std::int32_t>(kNow + 3600));
    Rater& rater = MakeRater();
    for (int i = 0; i < 3; ++i) {
        rater.OnPictureSaved();
    }
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(RaterAndVKButtonTest, DeveloperPageCarriesTheEncodedName) {
    // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the id
    // and begin another query parameter.
    EXPECT_EQ(Rater::DeveloperAddress("https://play.google.com/store/apps/developer", "Avatar Maker & Co"),
              "https://play.google.com/store/apps/developer?id=Avatar%20Maker%20%26%20Co");
    Device("English");
    Rater& rater = MakeRater();
    rater.OpenDeveloperPage();
    ASSERT_EQ(opener.Opened().size(), 1u);
    EXPECT_EQ(opener.Opened()[0], "https://play.google.com/store/apps/developer?id=Avatar%20Maker");
}

TEST_F(RaterAndVKButtonTest, VKButtonShowsOnlyForRussianBelarusianAndUkrainianAndHidesAfterATap) {
    struct Case {
        const char* language;
        bool shown;
    };
    // English and Bulgarian are the counter-cases, the second showing that a related Slavic
    // language isn't enough.
    for (Case c : {Case{"Ukrainian", true}, Case{"Russian", true}, Case{"Belarusian", true},
                   Case{"English", false}, Case{"Bulgarian", false}}) {
        SCOPED_TRACE(c.language);
        Device(c.language);
        SceneObject& object = engine.CreateObject(std::string("VK ") + c.language);
        VKButton& button = object.AddComponent<VKButton>();
        engine.Step();
        EXPECT_EQ(object.ActiveSelf(), c.shown);
        if (c.shown) {
            // All cases share one opener and its list keeps growing, so each tap is measured
            // against the size just before it.
            const size_t before = opener.Opened().size();
            button.Click();
            EXPECT_FALSE(object.ActiveSelf());
            ASSERT_EQ(opener.Opened().size(), before + 1);
            EXPECT_EQ(opener.Opened().back(), "https://vk.com/avatarmaker");
            // Runs more frames to show that the button stays hidden and that nothing in its update
            // turns it back on.
            engine.StepFrames(10);
            EXPECT_FALSE(object.ActiveSelf());
        }
    }
}

} // namespace
