#include "platform/ui/Canvas.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

namespace {

constexpr float kScaleTolerance = 1e-5f;
constexpr Vec2 kPortrait{1080, 1920};

struct ScaleCase {
    Vec2 screen;
    CanvasMatch mode;
    float match;
    float scale;
};

TEST(UiCanvasTest, ScaleFactorFollowsTheScreen) {
    const ScaleCase cases[] = {
        {{1080, 1920}, CanvasMatch::ShorterSide, 0, 1},
        {{1920, 1080}, CanvasMatch::ShorterSide, 0, 1}, // lying: the height keeps 1080 units
        {{720, 1280}, CanvasMatch::ShorterSide, 0, 720.0f / 1080},
        {{1440, 3200}, CanvasMatch::ShorterSide, 0, 1440.0f / 1080}, // a tall phone keeps the width
        {{2160, 1920}, CanvasMatch::WidthOrHeight, 0, 2},
        {{2160, 1920}, CanvasMatch::WidthOrHeight, 1, 1},
        {{2160, 960}, CanvasMatch::WidthOrHeight, 0.5f, 1}, // geometric mean of 2 and 0.5
        {{0, 1920}, CanvasMatch::ShorterSide, 0, 1},        // no screen yet
    };
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, kPortrait, c.mode, c.match), c.scale,
                    kScaleTolerance)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST(UiCanvasTest, DescendantsLayOutInScreenPixels) {
    Engine engine;
    SceneObject& root = engine.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetScreen(1920, 1080, 320); // lying phone: 1920 x 1080 units at scale 1
    SceneObject& panel = root.CreateChild("Panel");
    panel.Layout().SetAnchorMin({0, 0});
    panel.Layout().SetAnchorMax({1, 1});
    panel.Layout().SetSizeDelta({-40, -40}); // 20 units inset all round

    EXPECT_EQ(root.Layout().Size(), (Vec2{1920, 1080}));
    EXPECT_EQ(panel.Layout().WorldRect(), (Rect{20, 20, 1880, 1040}));

    canvas.SetScreen(540, 960, 160); // upright at half the reference: 1080 x 1920 units at 0.5
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(root.Layout().Size(), kPortrait);
    EXPECT_EQ(root.Layout().localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(panel.Layout().WorldRect(), (Rect{10, 10, 520, 940}));
    EXPECT_EQ(canvas.referencePixelsPerUnit(), 100);
}

TEST(UiCanvasTest, UiSystemGivesCanvasesMadeLaterTheScreen) {
    UiHarness world(1080, 1920);
    world.ui->SetScreen(2160, 3840, 480);
    SceneObject& late = world.engine.CreateObject("Dialog");
    Canvas& dialog = late.AddComponent<Canvas>();
    late.AddComponent<UiImage>();
    world.Frame();
    EXPECT_FLOAT_EQ(dialog.scaleFactor(), 2);
    EXPECT_EQ(late.Layout().WorldRect(), (Rect{0, 0, 2160, 3840}));
    EXPECT_FLOAT_EQ(world.canvas->scaleFactor(), 2);
    // Denser screens need a longer move before a press turns into a drag.
    EXPECT_FLOAT_EQ(world.ui->Events().dragThreshold(), 30);
}

} // namespace
