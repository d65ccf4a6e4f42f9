// The colour picker under the finger: presses and drags through the real input path (injected pointer
// events, UiSystem::DispatchInput, a frame on the virtual clock) on the square, the hue bar and the
// channel sliders.

#include "platform/base/ColorUtils.h"
#include "platform/tests/UiColorPickerTestScene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

// Picked points and colours come from the same float arithmetic as the picker's.
constexpr float kExact = 1e-5f;
constexpr int kFinger = 1;

void ExpectHsv(HsvColor got, HsvColor want) {
    EXPECT_NEAR(got.h, want.h, kExact);
    EXPECT_NEAR(got.s, want.s, kExact);
    EXPECT_NEAR(got.v, want.v, kExact);
}

class UiColorPickerDragTest : public ::testing::Test {
  protected:
    void Release(Vec2 at) {
        scene.world.Up(at, kFinger);
        scene.world.Frame();
    }

    PickerScene scene;
    ColorPicker& picker = *scene.picker;
};

TEST_F(UiColorPickerDragTest, PressAndDragInTheSquareSetSaturationAndValue) {
    picker.SetHsv({0.6f, 1, 1});
    scene.heard.clear();

    const Vec2 press = PickerScene::PointIn(picker.svArea, {0.2f, 0.9f});
    scene.world.Down(press, kFinger);
    scene.world.Frame();
    const Vec2 pressed = PickerScene::Normalised(picker.svArea, press);
    ExpectHsv(picker.CurrentHsv(), {0.6f, pressed.x, pressed.y});
    ASSERT_EQ(scene.heard.size(), 1u); // the press alone picks

    const Vec2 end = PickerScene::PointIn(picker.svArea, {0.7f, 0.3f});
    for (int i = 1; i <= 4; ++i) {
        scene.world.Move(press + (end - press) * (i / 4.0f), kFinger);
        scene.world.Frame();
    }
    Release(end);
    const Vec2 ended = PickerScene::Normalised(picker.svArea, end);
    ExpectHsv(picker.CurrentHsv(), {0.6f, ended.x, ended.y});
    EXPECT_GE(scene.heard.size(), 3u); // the press and the moves past the drag threshold
    EXPECT_EQ(scene.LastHeard(), ColorUtils::HSVToRGB(0.6f, ended.x, ended.y));
    EXPECT_EQ(scene.LastHeard(), picker.CurrentColor());
    EXPECT_EQ(picker.svArea.HandlePosition(), ended);
    EXPECT_EQ(picker.hexText->text(), ColorPicker::HexText(picker.CurrentColor()));
    EXPECT_EQ(picker.channels[ColorPicker::kBlue].valueLabel->text(),
              std::to_string(ColorPicker::Level(picker.CurrentColor().b)));
}

TEST_F(UiColorPickerDragTest, DraggingPastTheSquareToBlackKeepsTheHue) {
    picker.SetColor({0, 1, 0, 1}); // hue 1/3
    const Vec2 start = PickerScene::PointIn(picker.svArea, {0.5f, 0.5f});
    const Vec2 outside = PickerScene::PointIn(picker.svArea, {-0.3f, -0.3f});
    scene.world.DragHold(start, outside - start, 3, kFinger);
    Release(outside);
    ExpectHsv(picker.CurrentHsv(), {1.0f / 3, 0, 0});
    EXPECT_EQ(picker.CurrentColor(), RgbaColor::black);
    EXPECT_EQ(scene.LastHeard(), RgbaColor::black);
    EXPECT_EQ(picker.hueBar.HandlePosition(), (Vec2{1.0f / 3, 0.5f}));
    const Texture& square = *picker.svArea.texture;
    EXPECT_EQ(Color32::From(square.GetPixel(square.width() - 1, square.height() - 1)),
              (Color32{0, 255, 0, 255}));
}

TEST_F(UiColorPickerDragTest, HueBarDragChangesOnlyTheHue) {
    picker.SetHsv({0, 0.5f, 0.8f});
    scene.heard.clear();
    const Vec2 from = PickerScene::PointIn(picker.hueBar, {0.1f, 0.5f});
    const Vec2 to = PickerScene::PointIn(picker.hueBar, {0.6f, 0.5f});
    scene.world.DragHold(from, to - from, 4, kFinger);
    Release(to);
    const float hue = PickerScene::Normalised(picker.hueBar, to).x;
    ExpectHsv(picker.CurrentHsv(), {hue, 0.5f, 0.8f});
    EXPECT_EQ(scene.LastHeard(), ColorUtils::HSVToRGB(hue, 0.5f, 0.8f));
    EXPECT_EQ(picker.hueBar.HandlePosition(), (Vec2{hue, 0.5f}));
    const Texture& square = *picker.svArea.texture;
    EXPECT_EQ(Color32::From(square.GetPixel(square.width() - 1, square.height() - 1)),
              Color32::From(ColorUtils::HSVToRGB(hue, 1, 1)));
}

TEST_F(UiColorPickerDragTest, SliderDragChangesOneChannelInWholeLevels) {
    const RgbaColor start{0.2f, 0.4f, 0.8f, 1};
    picker.SetColor(start);
    scene.heard.clear();
    const PickerTrack& green = picker.channels[ColorPicker::kGreen];
    const Vec2 from = PickerScene::PointIn(green, {0.4f, 0.5f});
    const Vec2 to = PickerScene::PointIn(green, {0.9f, 0.2f}); // off the thin gradient, still in the row
    scene.world.DragHold(from, to - from, 4, kFinger);
    Release(to);

    const int level = ColorPicker::Level(PickerScene::Normalised(green, to).x);
    const RgbaColor want{start.r, Color32::ToFloat(static_cast<uint8_t>(level)), start.b, 1};
    EXPECT_EQ(picker.CurrentColor(), want);
    EXPECT_EQ(scene.LastHeard(), want);
    EXPECT_EQ(green.valueLabel->text(), std::to_string(level));
    EXPECT_EQ(picker.channels[ColorPicker::kRed].valueLabel->text(), "51");
    EXPECT_EQ(green.HandlePosition(), (Vec2{want.g, 0.5f}));
}

TEST_F(UiColorPickerDragTest, TheHandleFollowsTheFirstSmallMove) {
    const Vec2 press = PickerScene::PointIn(picker.svArea, {0.5f, 0.5f});
    const Vec2 nudged = press + Vec2{3, -2}; // well under the drag threshold
    scene.world.Down(press, kFinger);
    scene.world.Frame();
    scene.world.Move(nudged, kFinger);
    scene.world.Frame();
    EXPECT_EQ(picker.svArea.HandlePosition(), PickerScene::Normalised(picker.svArea, nudged));
    EXPECT_EQ(scene.heard.size(), 2u);
}

TEST_F(UiColorPickerDragTest, ASecondFingerWaitsForTheFirst) {
    const Vec2 first = PickerScene::PointIn(picker.svArea, {0.25f, 0.25f});
    const Vec2 second = PickerScene::PointIn(picker.svArea, {0.75f, 0.75f});
    scene.world.Down(first, kFinger);
    scene.world.Frame();
    scene.world.Down(second, kFinger + 1);
    scene.world.Frame();
    EXPECT_EQ(picker.svArea.HandlePosition(), PickerScene::Normalised(picker.svArea, first));
}

// In the palette the picker sits in the tab bar's scrolling working area: a drag on the square colours,
// it does not scroll.
TEST(UiColorPickerScrollTest, DragInTheSquareDoesNotScrollTheWorkingArea) {
    UiHarness world(PickerScene::kWidth, PickerScene::kHeight);
    SceneObject& viewport = world.Box("Viewport", {0, 0, PickerScene::kWidth, PickerScene::kHeight});
    viewport.AddComponent<UiImage>().SetColor({1, 1, 1, 0.01f});
    SceneObject& content = UiHarness::Box(viewport, "Content", {0, -400, PickerScene::kWidth, 1000});
    ScrollView& scroll = viewport.AddComponent<ScrollView>();
    scroll.SetContent(&content);
    scroll.SetAxes(false, true);
    ColorPicker& picker = ColorPicker::Build(content, PickerScene::SmallStyle());
    world.Frame();
    const Vec2 contentBefore = content.Layout().anchoredPosition();

    const Vec2 from = PickerScene::PointIn(picker.svArea, {0.5f, 0.2f});
    world.DragHold(from, {0, 120}, 4, kFinger);
    world.Up(from + Vec2{0, 120}, kFinger);
    world.Frames(10);
    EXPECT_EQ(content.Layout().anchoredPosition(), contentBefore);
    EXPECT_NEAR(picker.CurrentHsv().v, PickerScene::Normalised(picker.svArea, from + Vec2{0, 120}).y, kExact);
}

} // namespace
