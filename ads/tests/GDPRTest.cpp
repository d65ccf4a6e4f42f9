// Consent and age at start-up through a live scene: which countries see the panel, when the ads
// start, what is stored, the gdprButton, a second answer, the privacy link and the under-16 answer
// across a restart.

#include "ads/GDPR.h"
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
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One run of the app: an engine over the shared data directory with the consent component and its
// panels; the ads' start and the ages passed on are recorded.
struct AppRun {
    AppRun(DataDirectory& data, const std::string& region)
        : store(data), platform(RunningPlatform::Desktop, "English", region, false) {
        engine.SetPreferences(&store);
        engine.Provide(&platform);
        engine.Provide<UrlOpener>(&opener);
        SceneObject& object = engine.CreateObject("GDPR");
        panel = &engine.CreateObject("Panel");
        button = &engine.CreateObject("GdprButton");
        next = &engine.CreateObject("Next");
        agePanel = &engine.CreateObject("AgePanel");
        mark = &engine.CreateObject("ChildMark");
        next->SetActive(false);
        gdpr = &object.AddComponent<GDPR>();
        gdpr->panel = panel;
        gdpr->gdprButton = button;
        gdpr->nextPanel = next;
        gdpr->agePanel = agePanel;
        gdpr->childMark = mark;
        gdpr->GDPRLink = "https://avatarmaker.example/privacy";
        gdpr->startAds = [this] { ++adsStarts; };
        gdpr->onAge = [this](int age) { ages.push_back(age); };
        engine.Step();
    }
    ~AppRun() { engine.Shutdown(); }

    PreferenceStore store;
    PlatformInfo platform;
    DesktopUrlOpener opener{false};
    Engine engine;
    GDPR* gdpr = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
    SceneObject* next = nullptr;
    SceneObject* agePanel = nullptr;
    SceneObject* mark = nullptr;
    int adsStarts = 0;
    std::vector<int> ages;
};

class GDPRTest : public ScratchDataTest {
  protected:
    GDPRTest() : ScratchDataTest("am-gdpr") {}
    void Store(std::string_view key, int value) {
        PreferenceStore store(*data);
        store.SetInt(key, value);
        ASSERT_TRUE(store.Save().ok());
    }
    // What the file holds now, read afresh.
    std::optional<int> Stored(std::string_view key) {
        PreferenceStore store(*data);
        if (!store.HasKey(key)) {
            return std::nullopt;
        }
        return store.GetInt(key, -1);
    }
};

TEST_F(GDPRTest, ConsentCountryWithoutAnswerShowsThePanelAndStartsNothingUntilAButton) {
    for (const std::string region : {"DE", "FR", "CH", "GB", ""}) {
        SCOPED_TRACE("region '" + region + "'");
        fs::remove(root / PreferenceStore::DefaultFileName);
        {
            AppRun run(*data, region);
            run.engine.StepFrames(30);
            EXPECT_TRUE(run.panel->ActiveSelf());
            EXPECT_TRUE(run.button->ActiveSelf());
            EXPECT_FALSE(run.next->ActiveSelf());
            EXPECT_EQ(run.adsStarts, 0);
            run.gdpr->ClickYes();
            EXPECT_EQ(run.adsStarts, 1);
            EXPECT_FALSE(run.panel->ActiveSelf());
            EXPECT_TRUE(run.next->ActiveSelf());
            EXPECT_TRUE(run.button->ActiveSelf());
        }
        EXPECT_EQ(Stored(GDPR::kNpaKey), 0);
    }
}

TEST_F(GDPRTest, StoredAnswerInAConsentCountryStartsAtOnceAndShowsTheButton) {
    for (int npa : {0, 1}) {
        SCOPED_TRACE("NPA " + std::to_string(npa));
        Store(GDPR::kNpaKey, npa);
        AppRun run(*data, "DE");
        EXPECT_EQ(run.adsStarts, 1);
        EXPECT_FALSE(run.panel->ActiveSelf());
        EXPECT_TRUE(run.button->ActiveSelf());
        EXPECT_TRUE(run.next->ActiveSelf());
        EXPECT_EQ(run.store.GetInt(GDPR::kNpaKey, -1), npa);
    }
}

TEST_F(GDPRTest, OtherCountriesStartAtOnceHideTheButtonAndLeaveTheAnswerAbsent) {
    for (const std::string region : {"US", "JP", "RU", "BR"}) {
        SCOPED_TRACE(region);
        AppRun run(*data, region);
        EXPECT_EQ(run.adsStarts, 1);
        EXPECT_FALSE(run.panel->ActiveSelf());
        EXPECT_FALSE(run.button->ActiveSelf());
        EXPECT_FALSE(run.store.HasKey(GDPR::kNpaKey));
    }
    EXPECT_FALSE(Stored(GDPR::kNpaKey).has_value());
}

TEST_F(GDPRTest, TheCountryTestIsAPlainSubstringTest) {
    EXPECT_TRUE(GDPR::IsConsentCountry("DE"));
    EXPECT_TRUE(GDPR::IsConsentCountry(""));
    // Two letters across a gap still match: the list is searched as plain text.
    EXPECT_TRUE(GDPR::IsConsentCountry("T B"));
    EXPECT_FALSE(GDPR::IsConsentCountry("US"));
    EXPECT_FALSE(GDPR::IsConsentCountry("de"));
}

TEST_F(GDPRTest, ASecondAnswerFromTheReopenedPanelTakesEffectAndStartsTheAdsAgain) {
    {
        AppRun run(*data, "DE");
        run.gdpr->ClickYes();
        run.gdpr->OpenPanel();
        EXPECT_TRUE(run.panel->ActiveSelf());
        run.gdpr->ClickNo();
        EXPECT_EQ(run.adsStarts, 2);
        EXPECT_FALSE(run.panel->ActiveSelf());
    }
    EXPECT_EQ(Stored(GDPR::kNpaKey), 1);
}

TEST_F(GDPRTest, PrivacyLinkGoesThroughTheOpenerWhichRefusesOtherSchemes) {
    AppRun run(*data, "DE");
    run.gdpr->ClickURL();
    ASSERT_EQ(run.opener.Opened().size(), 1u);
    EXPECT_EQ(run.opener.Opened()[0], "https://avatarmaker.example/privacy");
    run.gdpr->GDPRLink = "file:///etc/passwd";
    run.gdpr->ClickURL();
    EXPECT_EQ(run.opener.Opened().size(), 1u);
}

TEST_F(GDPRTest, UnderSixteenOnTheConsentPanelIsPassedOnAtEveryStart) {
    {
        AppRun run(*data, "DE");
        // Not answered yet: treated as a child.
        ASSERT_FALSE(run.ages.empty());
        EXPECT_EQ(run.ages.back(), GDPR::kChildAge);
        EXPECT_FALSE(run.mark->ActiveSelf());
        run.gdpr->ClickChild();
        EXPECT_TRUE(run.mark->ActiveSelf());
        run.gdpr->ClickNo();
        EXPECT_EQ(run.ages.back(), GDPR::kChildAge);
        EXPECT_FALSE(run.agePanel->ActiveSelf());
    }
    {
        AppRun restarted(*data, "DE");
        EXPECT_EQ(restarted.ages, std::vector<int>{GDPR::kChildAge});
        EXPECT_TRUE(restarted.mark->ActiveSelf());
        EXPECT_FALSE(restarted.agePanel->ActiveSelf());
        // Changing the answer later: an adult now.
        restarted.gdpr->OpenPanel();
        restarted.gdpr->ClickChild();
        restarted.gdpr->ClickYes();
        EXPECT_EQ(restarted.ages.back(), GDPR::kAdultAge);
    }
    AppRun again(*data, "DE");
    EXPECT_EQ(again.ages, std::vector<int>{GDPR::kAdultAge});
}

TEST_F(GDPRTest, UnderSixteenEveryAnswerIsStoredAsARefusal) {
    const struct {
        bool child;
        bool yes;
        int npa;
    } cases[] = {{true, true, 1}, {true, false, 1}, {false, true, 0}, {false, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.child ? "under 16, " : "16 or over, ") + (c.yes ? "yes" : "no"));
        fs::remove(root / PreferenceStore::DefaultFileName);
        {
            AppRun run(*data, "DE");
            if (c.child) {
                run.gdpr->ClickChild();
            }
            c.yes ? run.gdpr->ClickYes() : run.gdpr->ClickNo();
            EXPECT_EQ(run.adsStarts, 1);
        }
        EXPECT_EQ(Stored(GDPR::kNpaKey), c.npa);
    }
}

TEST_F(GDPRTest, WithoutAConsentPanelTheAgeIsAskedOnceInItsOwnPanel) {
    {
        AppRun run(*data, "US");
        EXPECT_TRUE(run.agePanel->ActiveSelf());
        EXPECT_EQ(run.ages.back(), GDPR::kChildAge);
        run.gdpr->ClickAgeOK();
        EXPECT_FALSE(run.agePanel->ActiveSelf());
        EXPECT_EQ(run.ages.back(), GDPR::kAdultAge);
    }
    EXPECT_EQ(Stored(GDPR::kUnder16Key), 0);
    EXPECT_FALSE(Stored(GDPR::kNpaKey).has_value());
    AppRun restarted(*data, "US");
    EXPECT_FALSE(restarted.agePanel->ActiveSelf());
    EXPECT_EQ(restarted.ages, std::vector<int>{GDPR::kAdultAge});
}

} // namespace
