#include "editor_ui/Tab.h"

#include "editor_ui/GridTab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/Theme.h"
#include "editor_ui/tests/TabBarScene.h"

#include "platform/base/Log.h"
#include "platform/pictures/Texture.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TabTest : public ::testing::Test {
  protected:
    TabTest() { scene.Start(); }

    // A grid tab of three pictures added after the start-up's tabs, with a recording change function.
    GridTab& AddExtraTab() {
        icon = Sprite::Create(std::make_shared<Texture>(2, 2));
        auto tab = std::make_unique<GridTab>(
            scene.GetLayers(), "extra", icon, [this](int32_t z) { clicks.push_back(z); }, nullptr,
            std::vector<std::string>{"p/hair_0", "p/hair_1", "p/hair_2"});
        return dynamic_cast<GridTab&>(scene.bar->AddTab(std::move(tab), [this](const std::string& title) {
            changes.push_back(title + " while tab " + std::to_string(scene.bar->currentTab));
        }));
    }

    TabBarScene scene;
    std::shared_ptr<Sprite> icon;
    std::vector<int32_t> clicks;
    std::vector<std::string> changes;
};

TEST_F(TabTest, AddedIconShowsTheTabsPictureInTheThemeColours) {
    GridTab& tab = AddExtraTab();
    TabIcon& added = *tab.tabIcon;
    EXPECT_EQ(added.Icon->sprite(), icon);
    EXPECT_EQ(added.Icon->color(), Theme::Icon());
    EXPECT_EQ(added.Border->color(), Theme::Border());
    EXPECT_EQ(added.BG->color(), Theme::IconBackground());
    EXPECT_FALSE(added.Palette->ActiveSelf());
    EXPECT_TRUE(added.Object().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(added.Transform->localPosition().x, 20 + 220 * 8);
    EXPECT_FLOAT_EQ(scene.bar->iconsContainer->Layout().Size().x, 20 + 220 * 9);
    // The template stays as it was.
    EXPECT_FALSE(scene.bar->iconTemplate->Object().ActiveSelf());
}

TEST_F(TabTest, ATapCallsTheChangeFunctionBeforeSelecting) {
    AddExtraTab();
    scene.bar->ChangeTab(2);
    // The added icon sits past the screen's edge: its button is tapped directly.
    scene.TabAt(8).tabIcon->Button->Click();
    EXPECT_EQ(changes, (std::vector<std::string>{"extra while tab 2"}));
    EXPECT_EQ(scene.bar->currentTab, 8);
    EXPECT_EQ(scene.grid->ContentTitle(), "extra");
    scene.TapTile(2);
    EXPECT_EQ(clicks, (std::vector<int32_t>{2}));
}

TEST_F(TabTest, SelectingEnlargesTheIconAndLogsTheTitle) {
    Tab& tab = scene.TabAt(2);
    LogCapture log;
    tab.Select(scene.bar);
    EXPECT_EQ(tab.tabIcon->Transform->localScale(), (Vec3{1.18f, 1.18f, 1.18f}));
    EXPECT_TRUE(log.Contains("ears"));
    log.Clear();
    tab.Select(nullptr);
    EXPECT_EQ(tab.tabIcon->Transform->localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TabTest, DeselectingAGridTabLeavesTheGridAlone) {
    scene.TabAt(1).Select(nullptr);
    EXPECT_EQ(scene.grid->ContentTitle(), "background");
    EXPECT_TRUE(scene.content->ActiveSelf());
}

TEST_F(TabTest, ChangeTabIgnoresAnIndexOutsideTheBar) {
    LogCapture log;
    scene.bar->ChangeTab(8);
    scene.bar->ChangeTab(-1);
    EXPECT_EQ(scene.bar->currentTab, 0);
    EXPECT_EQ(scene.IconOf(0).Transform->localScale(), (Vec3{1.18f, 1.18f, 1.18f}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tab 8"));
}

} // namespace
