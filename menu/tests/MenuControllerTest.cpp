// The menu and the save/load window through the scene: the slots made at start, what each slot
// button shows in either mode, saving and loading, the menu toggle with its interstitial, the age
// gate of the more-slots button and the Escape key.

#include "menu/MenuController.h"
#include "menu/SlotTimeFormat.h"
#include "menu/tests/support/MenuScene.h"

#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MenuControllerTest : public ::testing::Test {
  protected:
    MenuScene scene;
    MenuController& menu() { return scene.Menu(); }
    DataDirectory& data() { return scene.avatar.Data(); }
    bool Active(const std::string& name) { return scene.Object(name).ActiveSelf(); }
    // The save time as the slot button shows it.
    std::string SaveTime(const std::string& file) {
        return SlotTimeFormat("en", "").Format(*data().LastWriteTime(file));
    }
};

TEST_F(MenuControllerTest, FirstLaunchMakesTenEmptySlotsLockedForLoadingOpenForSaving) {
    scene.Start();
    ASSERT_EQ(scene.Slots().ChildCount(), 10u);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(scene.Slots().Child(n - 1).Name(), "slot" + std::to_string(n));
    }
    menu().LoadSlots();
    EXPECT_TRUE(Active("SlotWindow"));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FALSE(scene.SlotButton(n).interactable()) << n;
        EXPECT_EQ(scene.SlotLabel(n).text(), EnglishText(Keys::emptyslot)) << n;
    }
    menu().SaveSlots();
    for (int n = 1; n <= 10; ++n) {
        EXPECT_TRUE(scene.SlotButton(n).interactable()) << n;
        EXPECT_EQ(scene.SlotLabel(n).text(), EnglishText(Keys::emptyslot)) << n;
    }
    menu().HideSlots();
    EXPECT_FALSE(Active("SlotWindow"));
}

TEST_F(MenuControllerTest, StoredCountDecidesTheSlotsExceptOnTheDevelopmentHost) {
    scene.Start();
    scene.avatar.Preferences().SetInt("SlotsCount", 14);
    scene.Restart();
    EXPECT_EQ(scene.Slots().ChildCount(), 14u);
    EXPECT_EQ(menu().slotsCount, 14);
    scene.platform.emplace(RunningPlatform::Desktop, "English", "", true);
    scene.Restart();
    EXPECT_EQ(scene.Slots().ChildCount(), 20u);
    EXPECT_EQ(scene.Slots().Child(19).Name(), "slot20");
}

TEST_F(MenuControllerTest, FirstSaveShowsTheSaveTimeUntilThePreviewIsWritten) {
    scene.Start();
    scene.Object("MenuPanel").SetActive(true);
    menu().SaveSlots();
    scene.SlotButton(3).Click();
    ASSERT_TRUE(data().Exists("slot3.avatar"));
    EXPECT_FALSE(data().Exists("slot3.avatarPreview")) << "the preview comes a few frames later";
    const std::string label = scene.SlotLabel(3).text();
    EXPECT_EQ(label, SaveTime("slot3.avatar"));
    EXPECT_NE(label.find('\n'), std::string::npos) << label;
    EXPECT_EQ(scene.SlotImage(3).sprite(), nullptr);
    EXPECT_EQ(scene.SlotLabel(4).text(), EnglishText(Keys::emptyslot));
    EXPECT_FALSE(Active("SlotWindow"));
    EXPECT_FALSE(Active("MenuPanel"));
    EXPECT_EQ(scene.ads.bannerShows, 1);

    scene.Frames(4);
    ASSERT_TRUE(data().Exists("slot3.avatarPreview"));
    menu().SaveSlots();
    const std::shared_ptr<Sprite>& preview = scene.SlotImage(3).sprite();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->texture()->name(), "slot3");
    EXPECT_EQ(preview->texture()->width(), 1080 / 5) << "the picture's own size, not the first 64";
    EXPECT_EQ(preview->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(preview->pixelsPerUnit(), 100);
    EXPECT_EQ(scene.SlotLabel(3).text(), "");
    EXPECT_EQ(scene.SlotImage(4).sprite(), nullptr);
}

TEST_F(MenuControllerTest, LoadingASlotRestoresItsAvatarAndOnlySavedSlotsCanBeLoaded) {
    scene.Start();
    scene.avatar.LayerOf("hair").SetPart(2);
    menu().SaveSlots();
    scene.SlotButton(1).Click();
    scene.avatar.LayerOf("hair").SetPart(1);
    scene.Object("MenuPanel").SetActive(true);
    menu().LoadSlots();
    EXPECT_TRUE(scene.SlotButton(1).interactable());
    EXPECT_FALSE(scene.SlotButton(2).interactable());
    scene.SlotButton(1).Click();
    EXPECT_EQ(scene.avatar.LayerOf("hair").GetCurrentParts(), (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(Active("SlotWindow"));
    EXPECT_FALSE(Active("MenuPanel"));
    EXPECT_EQ(scene.ads.bannerShows, 2);
}

TEST_F(MenuControllerTest, ADamagedPreviewFallsBackToTheSaveTime) {
    scene.Start();
    ASSERT_TRUE(data().WriteAllText("slot2.avatar", "{\"parts\" : [], \"colors\" : []}").ok());
    ASSERT_TRUE(data().WriteAllText("slot2.avatarPreview", "not a picture").ok());
    LogCapture log;
    menu().LoadSlots();
    EXPECT_TRUE(scene.SlotButton(2).interactable());
    EXPECT_EQ(scene.SlotLabel(2).text(), SaveTime("slot2.avatar"));
    EXPECT_EQ(scene.SlotImage(2).sprite(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "slot2.avatarPreview")) << "the warning names the file";
}

TEST_F(MenuControllerTest, MoreSlotsButtonShowsOnlyAboveThirteen) {
    scene.Start();
    EXPECT_FALSE(Active("SlotWindow/More")) << "age 0 at start";
    const std::pair<int, bool> cases[] = {{13, false}, {14, true}, {0, false}, {40, true}, {-1, false}};
    for (const auto& [age, shown] : cases) {
        menu().UpdateAge(age);
        EXPECT_EQ(Active("SlotWindow/More"), shown) << age;
        EXPECT_EQ(menu().userAge, age);
    }
}

TEST_F(MenuControllerTest, MenuOpensAtOnceWithoutAnInterstitialAndClosesWithTheBanner) {
    scene.Start();
    scene.Object("SlotWindow").SetActive(true);
    menu().ClickMenuButton();
    EXPECT_TRUE(Active("MenuPanel"));
    EXPECT_FALSE(Active("SlotWindow"));
    EXPECT_FALSE(menu().hasMenuClick);
    EXPECT_EQ(scene.ads.bannerHides, 1);
    EXPECT_EQ(scene.ads.bannerShows, 0);
    menu().ClickMenuButton();
    EXPECT_FALSE(Active("MenuPanel"));
    EXPECT_EQ(scene.ads.bannerShows, 1);
    EXPECT_EQ(scene.ads.bannerHides, 1);
}

TEST_F(MenuControllerTest, WithoutAnAdControllerTheMenuStillOpensAndSlotsStillSave) {
    scene.Start();
    menu().ads = nullptr; // the live controller, and none is alive in this scene
    scene.Unlocker().ads = nullptr;
    menu().ClickMenuButton();
    EXPECT_TRUE(Active("MenuPanel"));
    menu().UpdateAge(20);
    menu().SaveSlots();
    scene.Frames(3);
    scene.Unlocker().OnClick();
    EXPECT_FALSE(scene.MoreButton().interactable()) << "no video is loaded";
    scene.SlotButton(1).Click();
    EXPECT_TRUE(data().Exists("slot1.avatar"));
    EXPECT_FALSE(Active("MenuPanel"));
}

TEST_F(MenuControllerTest, SecondTapDuringTheWaitAfterAnInterstitialIsIgnored) {
    scene.Start();
    scene.ads.interstitialLoaded = true;
    menu().ClickMenuButton();
    EXPECT_EQ(scene.ads.interstitialsShown, 1);
    EXPECT_TRUE(menu().hasMenuClick);
    EXPECT_FALSE(Active("MenuPanel")) << "the panel waits 0.1 s behind the interstitial";
    scene.Frames(2);
    menu().ClickMenuButton();
    EXPECT_EQ(scene.ads.interstitialsShown, 1);
    scene.GetEngine().StepSeconds(0.15);
    EXPECT_TRUE(Active("MenuPanel")) << "one toggle: the ignored tap did not close it again";
    EXPECT_FALSE(menu().hasMenuClick);
    menu().ClickMenuButton();
    EXPECT_FALSE(Active("MenuPanel"));
    EXPECT_EQ(scene.ads.interstitialsShown, 1) << "closing shows no interstitial";
}

TEST_F(MenuControllerTest, EscapeClosesOneLayerAtATimeAndFinallyQuits) {
    scene.Start();
    for (const char* name : {"MiniGame", "UnlockPanel", "SlotWindow", "MenuPanel"}) {
        scene.Object(name).SetActive(true);
    }
    const char* closingOrder[] = {"MiniGame", "UnlockPanel", "SlotWindow", "MenuPanel"};
    for (const char* closed : closingOrder) {
        scene.PressKey(Key::Escape);
        EXPECT_FALSE(Active(closed)) << closed;
        EXPECT_FALSE(scene.GetEngine().QuitRequested()) << closed;
    }
    scene.Frames(2);
    EXPECT_FALSE(scene.GetEngine().QuitRequested()) << "only a key press acts";
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(scene.GetEngine().QuitRequested()) << "nothing open but the editor: quit";
}

TEST_F(MenuControllerTest, EscapePassesOverAPanelWhoseParentIsHidden) {
    scene.Start();
    SceneObject& offer = scene.GetEngine().CreateObject("Offer");
    scene.Object("UnlockPanel").SetParent(offer);
    scene.Object("Offer/UnlockPanel").SetActive(true);
    offer.SetActive(false);
    scene.Object("MenuPanel").SetActive(true);
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("MenuPanel")) << "the hidden unlock panel does not take the key";
}

TEST_F(MenuControllerTest, EscapeDuringAnExportLeavesAllButTheGameAndTheUnlockPanel) {
    scene.Start();
    for (const char* name : {"exporter", "SlotWindow", "MenuPanel", "UnlockPanel"}) {
        scene.Object(name).SetActive(true);
    }
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("UnlockPanel"));
    scene.PressKey(Key::Escape);
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(Active("exporter"));
    EXPECT_TRUE(Active("SlotWindow"));
    EXPECT_TRUE(Active("MenuPanel"));
    EXPECT_FALSE(scene.GetEngine().QuitRequested());
    scene.Object("MiniGame").SetActive(true);
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("MiniGame"));
    EXPECT_TRUE(Active("exporter"));
}

} // namespace
