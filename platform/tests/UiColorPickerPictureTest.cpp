// The colour picker on the headless screen: the square's gradient at its corners and inside, and the
// hue strip, read back from the rendered frame.

#include "platform/base/ColorUtils.h"
#include "platform/tests/UiColorPickerTestScene.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Linear filtering of the generated pictures and 8-bit rounding move a sample by a few levels.
constexpr int kFilterLevels = 3;
// The hue strip changes about 5 levels a pixel at this size: half a texel of filtering shows.
constexpr int kStripLevels = 8;
// Samples sit this far inside a picture's edges, clear of the antialiased screen edge.
constexpr float kEdgeInset = 2.5f;

void ExpectPixel(const PixelImage& screen, Vec2 at, RgbaColor want, int tolerance, const char* where) {
    SCOPED_TRACE(where);
    const uint8_t* got = screen.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    const Color32 w = Color32::From(want);
    EXPECT_LE(std::abs(got[0] - w.r), tolerance) << int(got[0]) << " vs " << int(w.r);
    EXPECT_LE(std::abs(got[1] - w.g), tolerance) << int(got[1]) << " vs " << int(w.g);
    EXPECT_LE(std::abs(got[2] - w.b), tolerance) << int(got[2]) << " vs " << int(w.b);
}

class UiColorPickerPictureTest : public ::testing::Test {
  protected:
    UiColorPickerPictureTest() {
        scene.world.engine.SetRenderCallback([this] {
            scene.world.ui->Draw(UiHarness::kClear);
            auto read = scene.world.device->ReadPixels({0, 0, PickerScene::kWidth, PickerScene::kHeight});
            ASSERT_TRUE(read.ok()) << read.error();
            screen = std::move(read.value());
        });
    }

    // The screen pixel at a 0..1 place of a part's picture, kept kEdgeInset inside its edges.
    static Vec2 At(const PickerTrack& track, Vec2 normalised) {
        const Rect r = UiGeometry::ScreenRect(track.picture->Object().Layout());
        const float x = r.x + kEdgeInset + (r.width - 2 * kEdgeInset) * normalised.x;
        const float y = r.y + kEdgeInset + (r.height - 2 * kEdgeInset) * normalised.y;
        return {std::floor(x), std::floor(y)};
    }

    PickerScene scene{true};
    ColorPicker& picker = *scene.picker;
    PixelImage screen;
};

TEST_F(UiColorPickerPictureTest, SquareRunsFromWhiteAndThePureHueDownToBlack) {
    const float hue = 0.6f;
    picker.SetHsv({hue, 0.25f, 0.75f}); // the handle sits away from every sample
    scene.world.Frame();
    ASSERT_EQ(screen.width, PickerScene::kWidth);

    const PickerTrack& square = picker.svArea;
    ExpectPixel(screen, At(square, {0, 1}), RgbaColor::white, kFilterLevels, "top left");
    ExpectPixel(screen, At(square, {1, 1}), ColorUtils::HSVToRGB(hue, 1, 1), kFilterLevels, "top right");
    ExpectPixel(screen, At(square, {0, 0}), RgbaColor::black, kFilterLevels, "bottom left");
    ExpectPixel(screen, At(square, {1, 0}), RgbaColor::black, kFilterLevels, "bottom right");
    ExpectPixel(screen, At(square, {0.5f, 0}), RgbaColor::black, kFilterLevels, "bottom middle");
    ExpectPixel(screen, At(square, {0.75f, 0.4f}), ColorUtils::HSVToRGB(hue, 0.75f, 0.4f), kFilterLevels,
                "inside");
}

TEST_F(UiColorPickerPictureTest, SquareFollowsANewHue) {
    picker.SetColor({1, 0, 0, 1});
    scene.world.Frame();
    picker.SetHsv({1.0f / 3, 0.2f, 0.2f});
    scene.world.Frame();
    ExpectPixel(screen, At(picker.svArea, {1, 1}), {0, 1, 0, 1}, kFilterLevels, "top right");
}

TEST_F(UiColorPickerPictureTest, HueStripShowsEveryHueLeftToRight) {
    picker.SetHsv({0.5f, 1, 1}); // the knob covers the middle only
    scene.world.Frame();
    const PickerTrack& bar = picker.hueBar;
    const Rect r = UiGeometry::ScreenRect(bar.picture->Object().Layout());
    // The hue a sample should show is the hue at its pixel's centre.
    for (float place : {0.0f, 1.0f / 6, 1.0f / 3, 2.0f / 3, 5.0f / 6, 1.0f}) {
        const Vec2 at = At(bar, {place, 0.5f});
        const float hue = (at.x + 0.5f - r.x) / r.width;
        ExpectPixel(screen, at, ColorUtils::HSVToRGB(hue, 1, 1), kStripLevels, "along the strip");
    }
    // The ends are both red.
    ExpectPixel(screen, At(bar, {0, 0.5f}), {1, 0, 0, 1}, 2 * kStripLevels, "left end");
    ExpectPixel(screen, At(bar, {1, 0.5f}), {1, 0, 0, 1}, 2 * kStripLevels, "right end");
}

} // namespace
