// The menu and the save/load window through the scene: the slots made at start, what each slot
// button shows in either mode, saving and loading, the menu toggle with its interstitial, the age
// gate of the more-slots button and the Escape key; stored slot counts out of reach, failed saves and
// loads, and what a slot without a current preview shows.

#include "menu/MenuController.h"
#include "menu/SlotTimeFormat.h"
#include "menu/tests/support/MenuScene.h"

#include "avatar/tests/support/FileSizeLimit.h"

#include "platform/base/Log.h"
#include "platform/files/DataDirectory.h"
#include "platform/pictures/Sprite.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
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

// A stored count is kept only when 10 slots and whole rewards make it, up to 100; anything else
// (an edited or damaged preference file) gives 10 slots and a warning.
struct StoredCount {
    std::optional<std::int32_t> stored;
    int slots;
    bool damaged;
};

class StoredSlotsCountTest : public ::testing::TestWithParam<StoredCount> {};

TEST_P(StoredSlotsCountTest, OnlyCountsRewardsReachAreKept) {
    MenuScene scene;
    scene.Start();
    if (GetParam().stored) {
        scene.avatar.Preferences().SetInt("SlotsCount", *GetParam().stored);
    }
    LogCapture log;
    scene.Restart();
    ASSERT_EQ(scene.Slots().ChildCount(), static_cast<std::size_t>(GetParam().slots));
    EXPECT_EQ(scene.Menu().slotsCount, GetParam().slots);
    EXPECT_EQ(scene.Slots().Child(0).Name(), "slot1");
    EXPECT_EQ(scene.Slots().Child(scene.Slots().ChildCount() - 1).Name(),
              "slot" + std::to_string(GetParam().slots));
    EXPECT_EQ(log.Contains(LogLevel::Warning, "is no slot count that rewards reach"), GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredSlotsCountTest,
                         ::testing::Values(StoredCount{std::nullopt, 10, false}, StoredCount{10, 10, false},
                                           StoredCount{12, 12, false}, StoredCount{100, 100, false},
                                           StoredCount{102, 10, true}, StoredCount{11, 10, true},
                                           StoredCount{8, 10, true}, StoredCount{0, 10, true},
                                           StoredCount{-5, 10, true}, StoredCount{2000000, 10, true},
                                           StoredCount{std::numeric_limits<std::int32_t>::max(), 10, true},
                                           StoredCount{std::numeric_limits<std::int32_t>::min(), 10, true}),
                         [](const auto& info) {
                             if (!info.param.stored) {
                                 return std::string("absent");
                             }
                             const std::int32_t value = *info.param.stored;
                             return (value < 0 ? "minus" : "") +
                                    std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
                         });

TEST_F(MenuControllerTest, NoMoreSlotsThanTheMostThereAre) {
    scene.Start();
    scene.avatar.Preferences().SetInt("SlotsCount", MenuController::kMaxSlots);
    scene.Restart();
    EXPECT_FALSE(menu().CanAddSlots());
    menu().UnlockMoreSlots();
    EXPECT_EQ(scene.Slots().ChildCount(), static_cast<std::size_t>(MenuController::kMaxSlots));
    EXPECT_EQ(scene.avatar.Preferences().GetInt("SlotsCount", 0), MenuController::kMaxSlots);
}

TEST_F(MenuControllerTest, AFailedSaveIsToldAndLeavesTheSlotAndTheWindowAsTheyWere) {
    scene.Start();
    scene.avatar.LayerOf("hair").SetPart(2);
    menu().SaveSlots();
    scene.SlotButton(1).Click();
    scene.Frames(4);
    const std::optional<std::string> before = scene.avatar.ReadData("slot1.avatar");
    const auto previewTime = std::filesystem::last_write_time(scene.avatar.DataPath("slot1.avatarPreview"));
    scene.avatar.LayerOf("hair").SetPart(1);
    scene.Object("MenuPanel").SetActive(true);
    menu().SaveSlots();
    {
        FileSizeLimit limit(16);
        scene.SlotButton(1).Click();
        scene.Frames(4);
    }
    EXPECT_EQ(scene.avatar.ReadData("slot1.avatar"), before);
    EXPECT_EQ(std::filesystem::last_write_time(scene.avatar.DataPath("slot1.avatarPreview")), previewTime)
        << "no preview of an avatar the slot does not hold";
    EXPECT_TRUE(Active("SlotWindow"));
    EXPECT_TRUE(Active("MenuPanel"));
    ASSERT_EQ(scene.dialogs.shown.size(), 1u);
    EXPECT_EQ(scene.dialogs.shown[0].title, EnglishText(Keys::notsaved));
    EXPECT_EQ(
        scene.dialogs.shown[0].message.rfind("The avatar could not be saved to this slot: cannot write " +
                                                 scene.avatar.DataPath("slot1.avatar"),
                                             0),
        0u)
        << scene.dialogs.shown[0].message;
    EXPECT_NE(scene.dialogs.shown[0].message.find("The slot keeps what it had."), std::string::npos);
    EXPECT_EQ(scene.SlotLabel(1).text(), "") << "still the old preview";
}

TEST_F(MenuControllerTest, ADamagedSlotLeavesTheAvatarAsItIsAndBecomesAnEmptySlot) {
    scene.Start();
    Layers& layers = scene.avatar.GetLayers();
    scene.avatar.LayerOf("hair").SetPart(1);
    layers.changeColor("skin", {1, 0, 0, 1});
    const std::string shown = layers.AvatarText();
    scene.avatar.WriteData("slot2.avatar", "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2, \"x\"]}]}");
    scene.Object("MenuPanel").SetActive(true);
    menu().LoadSlots();
    ASSERT_TRUE(scene.SlotButton(2).interactable());
    scene.SlotButton(2).Click();
    EXPECT_EQ(layers.AvatarText(), shown);
    EXPECT_TRUE(Active("SlotWindow"));
    ASSERT_EQ(scene.dialogs.shown.size(), 1u);
    EXPECT_EQ(scene.dialogs.shown[0].title, EnglishText(Keys::notloaded));
    EXPECT_NE(scene.dialogs.shown[0].message.find("slot2.avatar is damaged; it is kept as"),
              std::string::npos)
        << scene.dialogs.shown[0].message;
    EXPECT_EQ(scene.SlotLabel(2).text(), EnglishText(Keys::emptyslot));
    EXPECT_FALSE(scene.SlotButton(2).interactable());
    scene.Restart();
    EXPECT_EQ(scene.avatar.GetLayers().AvatarText(), shown) << "the quit saved the avatar the user had";
}

class SlotFaceTest : public MenuControllerTest {
  protected:
    // The template's own face, which a slot without a current preview shows.
    void SetUp() override {
        scene.Start();
        plain = Sprite::Create(std::make_shared<Texture>(8, 8));
        scene.Object("SlotTemplate").GetComponent<UiImage>()->SetSprite(plain);
        menu().SaveSlots();
        scene.SlotButton(1).Click();
        scene.Frames(4);
        menu().SaveSlots();
        ASSERT_NE(scene.SlotImage(1).sprite(), plain);
        ASSERT_EQ(scene.SlotLabel(1).text(), "");
    }
    std::shared_ptr<Sprite> plain;
};

TEST_F(SlotFaceTest, AnEmptiedSlotShowsThePlainFace) {
    ASSERT_TRUE(data().Delete("slot1.avatar").ok());
    menu().SaveSlots();
    EXPECT_EQ(scene.SlotImage(1).sprite(), plain);
    EXPECT_EQ(scene.SlotLabel(1).text(), EnglishText(Keys::emptyslot));
}

TEST_F(SlotFaceTest, APreviewOlderThanItsAvatarIsNotShown) {
    // A kill between the avatar's rename and the preview's: the new avatar, the old preview.
    const std::string avatar = scene.avatar.DataPath("slot1.avatar");
    const std::string preview = scene.avatar.DataPath("slot1.avatarPreview");
    std::filesystem::last_write_time(preview,
                                     std::filesystem::last_write_time(avatar) - std::chrono::seconds(5));
    menu().SaveSlots();
    EXPECT_EQ(scene.SlotImage(1).sprite(), plain);
    EXPECT_EQ(scene.SlotLabel(1).text(), SaveTime("slot1.avatar"));
}

TEST_F(MenuControllerTest, EscapeLeavesWhatLiesBehindAnOpenAlert) {
    scene.Start();
    scene.avatar.WriteData("slot2.avatar", "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2, \"x\"]}]}");
    scene.Object("MenuPanel").SetActive(true);
    menu().LoadSlots();
    scene.SlotButton(2).Click();
    ASSERT_EQ(scene.dialogs.open.size(), 1u);
    for (int press = 0; press < 3; ++press) {
        scene.PressKey(Key::Escape);
    }
    EXPECT_TRUE(Active("SlotWindow"));
    EXPECT_TRUE(Active("MenuPanel"));
    EXPECT_FALSE(scene.GetEngine().QuitRequested());
    scene.dialogs.PressFirst();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("SlotWindow")) << "with the alert answered, Escape closes the window again";
    EXPECT_TRUE(Active("MenuPanel"));
}

TEST_F(MenuControllerTest, EscapeClosesTheUnlockNoticeFirstAndTheMenuWithItsBanner) {
    scene.Start();
    scene.Object("UnlockNotice").SetActive(true);
    scene.Object("MenuPanel").SetActive(true);
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("UnlockNotice"));
    EXPECT_TRUE(Active("MenuPanel"));
    EXPECT_FALSE(scene.GetEngine().QuitRequested());
    const int shows = scene.ads.bannerShows;
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(Active("MenuPanel"));
    EXPECT_EQ(scene.ads.bannerShows, shows + 1) << "as the panel's Close button does";
    EXPECT_FALSE(scene.GetEngine().QuitRequested());
}

} // namespace
