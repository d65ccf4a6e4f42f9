#include "editor_ui/TabViewController.h"

#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/tests/TabBarScene.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr Vec3 kSelected{Tab::kSelectedScale, Tab::kSelectedScale, Tab::kSelectedScale};
constexpr Vec3 kNormal{1, 1, 1};
constexpr int kBody = 1, kHair = 4, kHairPalette = 5;

class TabViewTest : public ::testing::Test {
  protected:
    TabViewTest() { scene.Start(); }

    bool Marked(int n) const {
        TableCell* cell = scene.CellShowing(n);
        return cell && cell->GetSelecter()->Enabled();
    }

    TabBarScene scene;
};

TEST_F(TabViewTest, IconsSitInARowAndTheBarGrowsWithThem) {
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        TabIcon& icon = scene.IconOf(k);
        EXPECT_EQ(icon.Object().Name(), "Icon " + scene.TabAt(k).GetTitle());
        EXPECT_FLOAT_EQ(icon.Transform->localPosition().x, 20.0f + 220.0f * static_cast<float>(k));
        EXPECT_EQ(icon.Transform->sizeDelta(), (Vec2{200, 200}));
        // Inset by the padding from the top of the 240 high strip.
        Rect onScreen = icon.Transform->WorldRect();
        if (k != 0) { // icon 0 is enlarged
            EXPECT_EQ(onScreen, (Rect{20.0f + 220.0f * static_cast<float>(k), 860, 200, 200}));
        }
        EXPECT_EQ(icon.Palette->ActiveSelf(), scene.TabAt(k).isPalette());
    }
    EXPECT_FLOAT_EQ(scene.IconOf(4).Transform->localPosition().x, 900);
    EXPECT_FLOAT_EQ(scene.bar->iconsContainer->Layout().Size().x, 20 + 220 * 8);
    EXPECT_EQ(scene.bar->tabsNum, 8);
}

TEST_F(TabViewTest, TappingAnIconMakesItsLayerCurrentAndFillsTheGrid) {
    // The working area was scrolled and still gliding.
    scene.content->Layout().SetAnchoredPosition({0, 300});
    scene.scroll->SetVelocity({0, 800});
    scene.TapIcon(kBody);

    EXPECT_EQ(scene.bar->currentTab, kBody);
    EXPECT_EQ(scene.GetLayers().currentLayer(), &scene.avatar.LayerOf("body"));
    EXPECT_EQ(scene.IconOf(0).Transform->localScale(), kNormal);
    EXPECT_EQ(scene.IconOf(kBody).Transform->localScale(), kSelected);
    EXPECT_EQ(scene.content->Layout().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(scene.scroll->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(scene.grid->ContentTitle(), "body");
    EXPECT_EQ(scene.grid->ContentCount(), 2);
    // The layer was current before the fill: the mark is on body's part 0, not on background's
    // cell 1 (its part 0).
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1));
}

TEST_F(TabViewTest, ATileTapChoosesThePartOfTheTabsLayer) {
    scene.TapIcon(kHair);
    scene.TapTile(1);
    EXPECT_EQ(scene.avatar.LayerOf("hair").GetCurrentParts(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(0));
}

TEST_F(TabViewTest, UpdateTabRefillsWithTheNewRowLength) {
    scene.TapIcon(kHair);
    scene.TapTile(1);
    // Lying screen: the avatar controller asks for four tiles per row after the frame.
    scene.avatar.screen.width = 1920;
    scene.avatar.screen.height = 1080;
    scene.Frame();
    EXPECT_EQ(scene.grid->TilesNumInRow(), 4);
    EXPECT_FLOAT_EQ(scene.grid->TileSize(), (1080.0f - 40 * 5) / 4);
    EXPECT_EQ(scene.bar->currentTab, kHair);
    EXPECT_EQ(scene.GetLayers().currentLayer(), &scene.avatar.LayerOf("hair"));
    EXPECT_EQ(scene.grid->ContentTitle(), "hair");
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(scene.IconOf(kHair).Transform->localScale(), kSelected);
}

TEST_F(TabViewTest, FindsTabsByExactTitle) {
    const std::pair<const char*, bool> cases[] = {
        {"background", true}, {"Background", false}, {"acc", true}, {"temp_selected", false}, {"", false}};
    for (auto [title, found] : cases) {
        EXPECT_EQ(scene.bar->HasTab(title), found) << title;
    }
    EXPECT_EQ(&scene.bar->GetFirstTab(), &scene.TabAt(0));
}

TEST_F(TabViewTest, ChannelSlidersShowAndHide) {
    scene.TapIcon(kHairPalette); // the picker is on show
    // A colour whose hexadecimal row was left behind: only a refresh brings it up to date.
    constexpr RgbaColor kBlue{0.2f, 0.4f, 0.6f, 1};
    scene.picker->SetColor(kBlue, true, true, false, true);
    const std::string stale = scene.picker->hexText->text();
    ASSERT_NE(stale, ColorPicker::HexText(kBlue));

    scene.bar->showRGB();
    for (SceneObject* slider : scene.sliders) {
        EXPECT_TRUE(slider->ActiveSelf());
    }
    EXPECT_TRUE(scene.hideButton->ActiveSelf());
    EXPECT_FALSE(scene.showButton->ActiveSelf());
    // The picker refreshes a moment later, not at once.
    EXPECT_EQ(scene.picker->hexText->text(), stale);
    scene.Frame();
    EXPECT_EQ(scene.picker->hexText->text(), ColorPicker::HexText(kBlue));

    scene.bar->hideRGB();
    for (SceneObject* slider : scene.sliders) {
        EXPECT_FALSE(slider->ActiveSelf());
    }
    EXPECT_FALSE(scene.hideButton->ActiveSelf());
    EXPECT_TRUE(scene.showButton->ActiveSelf());
}

TEST_F(TabViewTest, WorkingAreaShowsEitherTheGridOrThePicker) {
    scene.TapIcon(kHairPalette);
    EXPECT_FALSE(scene.content->ActiveSelf());
    EXPECT_TRUE(scene.picker->Object().ActiveSelf());
    scene.TapIcon(kHair);
    EXPECT_TRUE(scene.content->ActiveSelf());
    EXPECT_FALSE(scene.picker->Object().ActiveSelf());
}

TEST_F(TabViewTest, PointerSlidesAtTwentyTwoStepsASecond) {
    LayoutRect& rect = scene.pointer->Object().Layout();
    const float start = rect.anchoredPosition().x;
    scene.pointer->MoveTo(500, 3); // 3 / 22 s: more than 8 frames of 1/60 s, less than 9
    scene.Frames(4);
    EXPECT_NEAR(rect.anchoredPosition().x, start + (500 - start) * (4.0f / 60 * 22 / 3), 1e-3f);
    scene.Frames(4);
    EXPECT_LT(rect.anchoredPosition().x, 500);
    EXPECT_TRUE(scene.pointer->IsMoving());
    scene.Frame();
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 500);
    EXPECT_FALSE(scene.pointer->IsMoving());
    scene.Frames(3);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 500);
}

TEST_F(TabViewTest, PointerTargetsLeaveOutTheGaps) {
    scene.bar->UpdatePointerPosition(scene.bar->currentTab);
    EXPECT_FALSE(scene.pointer->IsMoving());
    scene.bar->UpdatePointerPosition(3);
    EXPECT_TRUE(scene.pointer->IsMoving());
    EXPECT_FLOAT_EQ(scene.pointer->newPosition.x, 20 + 200 * 3);
    EXPECT_FLOAT_EQ(scene.pointer->c, 22.0f / 3);
    EXPECT_EQ(scene.bar->currentTab, 0);
}

TEST_F(TabViewTest, AvatarCallsReachTheGrid) {
    scene.TapIcon(kHair);
    scene.avatar.LayerOf("hair").SetPart(2); // chosen outside the grid: no mark yet
    EXPECT_FALSE(Marked(2));
    scene.bar->updateSelected();
    EXPECT_TRUE(Marked(2));

    scene.GetLayers().UnlockAll();
    EXPECT_EQ(scene.grid->UnlockedCount(), std::numeric_limits<int32_t>::max());
}

} // namespace
