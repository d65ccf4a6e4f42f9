#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/scene/LayoutRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The canvas scales canvas units to screen pixels by this much.
constexpr float kScale = 2;

void ScaleCanvas(AvatarScene& scene) {
    scene.configure = [](Layers& layers) { layers.canvas->Layout().SetLocalScale({kScale, kScale, 1}); };
}

class LayersLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { ScaleCanvas(scene); }

    LayoutRect& TabView() { return scene.Object("tabView").Layout(); }
    void Resize(int width, int height) {
        scene.screen.width = width;
        scene.screen.height = height;
    }

    AvatarScene scene;
};

TEST(LayersLayoutShapeTest, TheFirstFrameSplitsTheScreenByItsShape) {
    struct Case {
        int width, height;
        Vec2 anchorMax;
        float right;
        int cellsPerRow;
    };
    const Case cases[] = {
        {1080, 1920, {1, 1 - 1080.0f / 1920.0f}, 0, 5}, // upright: the avatar square on top
        {1920, 1080, {1, 1}, -1080 / kScale, 4},        // lying: the avatar square at the right
        {1000, 1000, {1, 0}, 0, 5},                     // square: as upright
    };
    for (const Case& c : cases) {
        AvatarScene scene;
        ScaleCanvas(scene);
        scene.screen.width = c.width;
        scene.screen.height = c.height;
        scene.Start();
        LayoutRect& tabView = scene.Object("tabView").Layout();
        EXPECT_FLOAT_EQ(tabView.anchorMax().x, c.anchorMax.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(tabView.anchorMax().y, c.anchorMax.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(tabView.offsetMax().x, c.right) << c.width << "x" << c.height;
        EXPECT_EQ(scene.link.tabUpdates, std::vector<int>{c.cellsPerRow}) << c.width << "x" << c.height;
        EXPECT_EQ(scene.GetLayers().oldResolution(), (Vec2{float(c.width), float(c.height)}));
    }
}

TEST_F(LayersLayoutTest, ARotationLaysTheScreenOutAgainAndPutsTheTabViewOnTheBanner) {
    scene.Start();
    TabView().SetOffsetMin({12, 77});
    TabView().SetOffsetMax({TabView().offsetMax().x, -30});
    Resize(1920, 1080);
    scene.GetEngine().Step();
    EXPECT_EQ(TabView().anchorMax(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(TabView().offsetMax().x, -540);
    EXPECT_FLOAT_EQ(TabView().offsetMax().y, -30) << "the upper edge stays";
    EXPECT_EQ(TabView().offsetMin(), (Vec2{12, 0})) << "no banner: the tab view reaches the bottom";
    Resize(1080, 1920);
    scene.GetEngine().Step();
    EXPECT_FLOAT_EQ(TabView().anchorMax().y, 1 - 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(TabView().offsetMax().x, 0);
    EXPECT_FLOAT_EQ(TabView().offsetMax().y, -30);
    EXPECT_EQ(scene.link.tabUpdates, (std::vector<int>{5, 4, 5}));
}

// The banner's height is in screen pixels; the tab view stands on it in canvas units.
TEST_F(LayersLayoutTest, ARotationAsksForANewBannerAndStandsTheTabViewOnIt) {
    scene.Start();
    const int rotations = scene.ads.rotations;
    scene.ads.bannerHeight = 120;
    Resize(1920, 1080);
    scene.GetEngine().Step();
    EXPECT_EQ(scene.ads.rotations, rotations + 1);
    EXPECT_FLOAT_EQ(TabView().offsetMin().y, 120 / kScale);
    scene.ads.bannerHeight = 0;
    Resize(1080, 1920);
    scene.GetEngine().Step();
    EXPECT_EQ(scene.ads.rotations, rotations + 2);
    EXPECT_FLOAT_EQ(TabView().offsetMin().y, 0) << "no banner: the tab view reaches the bottom";
}

TEST_F(LayersLayoutTest, AFrameWithoutASizeChangeChangesNothing) {
    scene.Start();
    TabView().SetAnchorMax({0.5f, 0.5f});
    TabView().SetOffsetMin({12, 77});
    TabView().SetOffsetMax({-3, -30});
    scene.GetEngine().StepFrames(3);
    EXPECT_EQ(TabView().anchorMax(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(TabView().offsetMin(), (Vec2{12, 77})) << "not even the banner offset";
    EXPECT_EQ(TabView().offsetMax(), (Vec2{-3, -30}));
    EXPECT_EQ(scene.link.tabUpdates, std::vector<int>{5});
}

} // namespace
