#include "avatar/ScreenSplit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The editor's tab view: a bar of 260 units, tiles 40 apart, none smaller than 150.
constexpr TabViewNeeds kEditor{260, 40, 150};

// The canvas keeps 1080 units across the short side.
float ScaleOf(int width, int height) {
    return static_cast<float>(std::min(width, height)) / 1080;
}

// The tab view's size in canvas units beside or below the square.
struct TabViewSize {
    float width, height;
};
TabViewSize TabViewOf(const ScreenSplit& split, int width, int height) {
    const float s = ScaleOf(width, height);
    const float w = static_cast<float>(width) / s, h = static_cast<float>(height) / s;
    return split.lying ? TabViewSize{w - split.square, h} : TabViewSize{w, h - split.square};
}

TEST(ScreenSplitTest, PhoneShapesKeepTheSquareOfTheShortSide) {
    struct Case {
        int width, height;
        ScreenSquare pixels;
    };
    const Case cases[] = {
        {1080, 1920, {0, 840, 1080}},  // 9:16 upright
        {1920, 1080, {840, 0, 1080}},  // lying
        {1080, 2400, {0, 1320, 1080}}, // a tall phone
        {720, 1280, {0, 560, 720}},
    };
    for (const Case& c : cases) {
        const ScreenSplit split = ScreenSplit::For(c.width, c.height, ScaleOf(c.width, c.height), kEditor);
        EXPECT_FLOAT_EQ(split.square, 1080) << c.width << "x" << c.height;
        EXPECT_EQ(split.pixels, c.pixels) << c.width << "x" << c.height;
        EXPECT_EQ(split.TilesPerRow(), c.width > c.height ? 4 : 5);
    }
}

TEST(ScreenSplitTest, SquareAndTabletShapesShrinkTheSquareSoTheBarAndTwoRowsFit) {
    struct Case {
        int width, height;
        bool lying;
        float square;        // canvas units
        ScreenSquare pixels; // centred in its band
    };
    const Case cases[] = {
        // Square: the tab view beside the square in rows of three tiles of 150 (3 × 150 + 4 × 40 = 610
        // units) leaves more than the bar (260) and two rows of 168-unit tiles below it (364).
        {1080, 1080, true, 470, {610, 305, 470}},
        {1536, 2048, false, 724, {253, 1018, 1030}}, // 3:4 tablet upright
        // Lying: four tiles of at least 150 across (4 × 150 + 5 × 40 = 800 units).
        {1200, 1000, true, 496, {741, 270, 459}},
        {2048, 1536, true, 640, {1138, 313, 910}}, // 4:3 tablet lying
    };
    for (const Case& c : cases) {
        const ScreenSplit split = ScreenSplit::For(c.width, c.height, ScaleOf(c.width, c.height), kEditor);
        EXPECT_EQ(split.lying, c.lying) << c.width << "x" << c.height;
        EXPECT_NEAR(split.square, c.square, 0.01f) << c.width << "x" << c.height;
        EXPECT_EQ(split.pixels, c.pixels) << c.width << "x" << c.height;
    }
}

// From square to the longest phones (20:9), the tab view holds the bar and two rows of tiles no
// smaller than the least. (Past that, lying, the grid's tiles grow so wide that two rows no longer
// fit the height; the grid scrolls.)
TEST(ScreenSplitTest, TheTabViewAlwaysHoldsTheBarAndTwoRowsOfUsableTiles) {
    for (int width = 600; width <= 2600; width += 40) {
        for (int height = 600; height <= 2600; height += 40) {
            if (std::max(width, height) * 9 > std::min(width, height) * 20) {
                continue;
            }
            const ScreenSplit split = ScreenSplit::For(width, height, ScaleOf(width, height), kEditor);
            const TabViewSize view = TabViewOf(split, width, height);
            const float n = static_cast<float>(split.TilesPerRow());
            const float tile = (view.width - kEditor.gridPadding * (n + 1)) / n;
            const float rows = kEditor.barHeight + kEditor.gridPadding + 2 * (tile + kEditor.gridPadding);
            ASSERT_GE(tile, kEditor.minTileSide - 0.01f) << width << "x" << height;
            ASSERT_GE(view.height, rows - 0.01f) << width << "x" << height;
            ASSERT_GT(split.square, 0) << width << "x" << height;
            ASSERT_LE(split.square, 1080.01f) << width << "x" << height;
            // The square lies on the screen, in its band.
            ASSERT_GE(split.pixels.x, 0);
            ASSERT_GE(split.pixels.y, 0);
            ASSERT_LE(split.pixels.x + split.pixels.size, width);
            ASSERT_LE(split.pixels.y + split.pixels.size, height);
        }
    }
}

// Once the square shrinks, the banner's band comes off it too: the two rows of tiles stay above it.
TEST(ScreenSplitTest, TheRowsOfTilesStayAboveTheBanner) {
    TabViewNeeds withBanner = kEditor;
    withBanner.banner = 99;
    const ScreenSplit plain = ScreenSplit::For(1536, 2048, ScaleOf(1536, 2048), kEditor);
    const ScreenSplit split = ScreenSplit::For(1536, 2048, ScaleOf(1536, 2048), withBanner);
    EXPECT_FALSE(split.lying);
    EXPECT_NEAR(split.square, plain.square - 99, 0.01f);
    const TabViewSize view = TabViewOf(split, 1536, 2048);
    const float tile = (1080 - 6 * kEditor.gridPadding) / 5;
    EXPECT_GE(view.height - withBanner.banner,
              kEditor.barHeight + kEditor.gridPadding + 2 * (tile + 40) - 0.01f);
    // Beside the tab view on a square screen, the square's band stops at the banner's band and the
    // square sits in the middle of what is left.
    const ScreenSplit beside = ScreenSplit::For(1080, 1080, 1, withBanner);
    EXPECT_TRUE(beside.beside);
    EXPECT_FLOAT_EQ(beside.bannerBand, 99);
    EXPECT_EQ(beside.pixels, (ScreenSquare{610, 99 + (1080 - 99 - 470) / 2, 470}));
    EXPECT_EQ(beside.TilesPerRow(), 3);
    // Short of room, the square keeps clear of the banner: at most the height above it.
    const ScreenSplit tight = ScreenSplit::For(1080, 1080, 1, {260, 40, 150, 700});
    EXPECT_LE(tight.pixels.size, 1080 - 700);
    EXPECT_GE(tight.pixels.y, 700);
    // And it leaves its own buttons their depth above and below it.
    const ScreenSplit controls = ScreenSplit::For(1080, 1080, 1, {260, 40, 150, 200, 244});
    EXPECT_TRUE(controls.beside);
    EXPECT_FLOAT_EQ(controls.square, 1080 - 200 - 2 * 244);
    EXPECT_EQ(controls.pixels.y, 200 + 244);
    // A phone keeps the whole short side, as without a banner.
    EXPECT_FLOAT_EQ(ScreenSplit::For(1080, 1920, 1, withBanner).square, 1080);
    EXPECT_FLOAT_EQ(ScreenSplit::For(1080, 2400, 1, withBanner).square, 1080);
}

TEST(ScreenSplitTest, WithoutNeedsASquareScreenIsAllSquare) {
    const ScreenSplit split = ScreenSplit::For(1000, 1000, 2, {});
    EXPECT_FALSE(split.lying);
    EXPECT_FLOAT_EQ(split.square, 500);
    EXPECT_EQ(split.pixels, (ScreenSquare{0, 0, 1000}));
}

} // namespace
