#include "tools/content/PartCrop.h"

#include <gtest/gtest.h>

namespace {

void Paint(Raster& raster, const PixelBox& box, double alpha = 1.0) {
    cairo_t* cr = cairo_create(raster.Surface());
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    cairo_destroy(cr);
}

TEST(PartCrop, ClearPictureHasNoBounds) {
    Raster clear(64, 64);
    EXPECT_FALSE(PartCrop::VisibleBounds(clear).has_value());
}

TEST(PartCrop, BoundsHoldEveryVisiblePixelEvenFaintOnes) {
    Raster r(64, 64);
    Paint(r, {10, 20, 5, 3});
    Paint(r, {40, 50, 1, 1}, 0.01);
    std::optional<PixelBox> box = PartCrop::VisibleBounds(r);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->x, 10);
    EXPECT_EQ(box->y, 20);
    EXPECT_EQ(box->width, 31);
    EXPECT_EQ(box->height, 31);
}

TEST(PartCrop, SquareIsCentredAndKeptInsideTheFrame) {
    struct Case {
        PixelBox box;
        PartSquare square;
    };
    const Case cases[] = {
        {{100, 200, 50, 30}, {100, 190, 50}}, // taller square centred on a wide box
        {{100, 200, 30, 50}, {90, 200, 50}},  // and on a tall one
        {{0, 0, 20, 100}, {0, 0, 100}},       // pushed back inside at the left edge
        {{1000, 10, 24, 60}, {964, 10, 60}},  // and at the right edge
        {{0, 1014, 300, 10}, {0, 724, 300}},  // and at the bottom
        {{0, 0, 1024, 1024}, {0, 0, 1024}},   // a full-frame picture stays whole
    };
    for (const Case& k : cases) {
        PartSquare s = PartCrop::SquareAround(k.box, 1024);
        EXPECT_EQ(s.x, k.square.x) << k.box.x << "," << k.box.y;
        EXPECT_EQ(s.y, k.square.y) << k.box.x << "," << k.box.y;
        EXPECT_EQ(s.side, k.square.side) << k.box.x << "," << k.box.y;
        EXPECT_LE(s.x, k.box.x);
        EXPECT_GE(s.x + s.side, k.box.x + k.box.width);
        EXPECT_GE(s.FromRight(1024), 0);
        EXPECT_GE(s.FromTop(), 0);
    }
}

TEST(PartCrop, PlacementNumbersAreDistancesFromTheRightAndTopEdges) {
    PartSquare s{100, 190, 50};
    EXPECT_EQ(s.FromRight(1024), 874);
    EXPECT_EQ(s.FromTop(), 190);
}

TEST(Raster, MultiplyTintsColourAndKeepsAlpha) {
    Raster r(2, 1);
    Paint(r, {0, 0, 1, 1});
    Paint(r, {1, 0, 1, 1}, 0.5);
    r.Multiply(Tint{0.5, 1.0, 0.0});
    uint8_t opaque[4], half[4];
    Raster::Straight(r.Pixel(0, 0), opaque);
    Raster::Straight(r.Pixel(1, 0), half);
    EXPECT_EQ(opaque[0], 128);
    EXPECT_EQ(opaque[1], 255);
    EXPECT_EQ(opaque[2], 0);
    EXPECT_EQ(opaque[3], 255);
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_NEAR(half[3], 128, 1);
}

} // namespace
