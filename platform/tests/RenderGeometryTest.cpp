#include "platform/render/DeviceRect.h"
#include "platform/render/DiscMask.h"
#include "platform/render/NineSlice.h"
#include "platform/render/PixelSource.h"
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct SnapCase {
    Rect rect;
    int surfaceHeight;
    DeviceRect expected;
};

TEST(RenderGeometryTest, ToDeviceRectSnapsEdgesAndFlipsYDown) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SnapCase cases[] = {
        {{0, 0, 4, 3}, 10, {0, 7, 4, 3}},              // lower-left corner lands at the bottom rows
        {{2, 7, 3, 3}, 10, {2, 0, 3, 3}},              // touching the top edge
        {{0.5f, 0.4f, 1, 1}, 10, {1, 9, 1, 1}},        // halves round up, edges snap on their own
        {{0.1f, 0.1f, 0.2f, 0.2f}, 10, {0, 10, 0, 0}}, // both edges snap to the same line: empty
        {{3, 3, -2, 2}, 10, {3, 5, 0, 2}},             // a negative width is empty
        {{nan, 0, 2, 2}, 10, {0, 8, 0, 2}},            // NaN does not reach integer conversion
        {{-1e30f, 0, 2e30f, 1}, 10, {-(1 << 24), 9, 1 << 25, 1}},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(ToDeviceRect(c.rect, c.surfaceHeight), c.expected)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(RenderGeometryTest, AdjacentRectsShareTheirSnappedEdge) {
    const DeviceRect left = ToDeviceRect({0.3f, 0, 2.4f, 1}, 1);
    const DeviceRect right = ToDeviceRect({2.7f, 0, 2.0f, 1}, 1);
    EXPECT_EQ(left.Right(), right.x);
}

TEST(RenderGeometryTest, IntersectKeepsTheCommonPartOrNothing) {
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, 2, 10, 3}), (DeviceRect{5, 2, 5, 3}));
    EXPECT_TRUE(Intersect({0, 0, 4, 4}, {4, 0, 4, 4}).Empty()); // touching edges share no pixel
    EXPECT_TRUE(Intersect({0, 0, 4, 4}, {1, 1, 0, 0}).Empty());
}

TEST(RenderGeometryTest, ToRgba8ClampsAndRounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ToRgba8({0, 0.5f, 1, 0.2f}), (Rgba8{0, 128, 255, 51}));
    EXPECT_EQ(ToRgba8({-1, 2, nan, 1}), (Rgba8{0, 255, 0, 255}));
}

struct Cut {
    float start, size;
};

// Each piece is checked by its axis cuts: columns from left to right, rows from bottom to top.
void ExpectPieces(const NineSlicePieces& slices, const std::vector<Cut>& sourceColumns,
                  const std::vector<Cut>& sourceRows, const std::vector<Cut>& targetColumns,
                  const std::vector<Cut>& targetRows) {
    ASSERT_EQ(size_t(slices.count), sourceColumns.size() * sourceRows.size());
    int i = 0;
    for (size_t row = 0; row < sourceRows.size(); ++row) {
        for (size_t column = 0; column < sourceColumns.size(); ++column, ++i) {
            const NineSlicePiece& piece = slices.pieces[size_t(i)];
            EXPECT_EQ(piece.source, (Rect{sourceColumns[column].start, sourceRows[row].start,
                                          sourceColumns[column].size, sourceRows[row].size}))
                << "piece " << i;
            EXPECT_EQ(piece.target, (Rect{targetColumns[column].start, targetRows[row].start,
                                          targetColumns[column].size, targetRows[row].size}))
                << "piece " << i;
        }
    }
}

TEST(RenderGeometryTest, NineSliceKeepsCornersAndStretchesTheRest) {
    const NineSlicePieces slices = ComputeNineSlice({10, 20, 12, 8}, {2, 1, 3, 2}, {100, 50, 40, 30}, 2);
    ExpectPieces(slices, {{10, 2}, {12, 7}, {19, 3}}, {{20, 1}, {21, 5}, {26, 2}},
                 {{100, 4}, {104, 30}, {134, 6}}, {{50, 2}, {52, 24}, {76, 4}});
}

TEST(RenderGeometryTest, NineSliceShrinksBordersThatDoNotFitAndDropsTheMiddle) {
    const NineSlicePieces slices = ComputeNineSlice({0, 0, 8, 8}, {3, 2, 1, 2}, {0, 0, 2, 8}, 1);
    ExpectPieces(slices, {{0, 3}, {7, 1}}, {{0, 2}, {2, 4}, {6, 2}}, {{0, 1.5f}, {1.5f, 0.5f}},
                 {{0, 2}, {2, 4}, {6, 2}});
}

TEST(RenderGeometryTest, NineSliceWithoutBordersIsOnePiece) {
    const NineSlicePieces slices = ComputeNineSlice({1, 2, 3, 4}, {}, {5, 6, 7, 8}, 1);
    ExpectPieces(slices, {{1, 3}}, {{2, 4}}, {{5, 7}}, {{6, 8}});
}

TEST(RenderGeometryTest, DiscMaskIsFullInsideEmptyOutsideAndSymmetric) {
    const int radius = 6, side = 12;
    const std::vector<uint8_t> mask = MakeDiscMask(radius);
    ASSERT_EQ(mask.size(), size_t(side * side));
    auto at = [&](int x, int y) { return mask[size_t(y * side + x)]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(5, 5), 255);
    EXPECT_EQ(at(1, 5), 255); // next to the middle of the left edge, inside the rim
    const int rim = at(1, 1);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            EXPECT_EQ(at(x, y), at(side - 1 - x, y)) << x << "," << y;
            EXPECT_EQ(at(x, y), at(y, x)) << x << "," << y;
        }
    }
    EXPECT_TRUE(MakeDiscMask(0).empty());
}

TEST(RenderGeometryTest, CopyToRgbaConvertsEveryPixelSizeAndFlipsBottomFirstRows) {
    // Two rows of one pixel each, with a padding byte after each row.
    const uint8_t rgba[] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 0};
    const uint8_t rgb[] = {1, 2, 3, 0, 5, 6, 7, 0};
    const uint8_t coverage[] = {9, 0, 200, 0};
    struct Case {
        int bytesPerPixel;
        const uint8_t* rows;
        bool bottomRowFirst;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {4, rgba, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {4, rgba, true, {5, 6, 7, 8, 1, 2, 3, 4}},
        {3, rgb, false, {1, 2, 3, 255, 5, 6, 7, 255}},
        {1, coverage, true, {255, 255, 255, 200, 255, 255, 255, 9}},
    };
    // One buffer for every case, as the device reuses its staging buffer: it starts with other
    // bytes, and none of them may show through.
    OverwriteBytes out(64, 0xee);
    for (const Case& c : cases) {
        const PixelSource source{7, 1, 1, 2, c.bytesPerPixel, c.rows, c.bytesPerPixel + 1, c.bottomRowFirst};
        ASSERT_TRUE(CheckPixelSource(source).ok());
        CopyToRgbaTopRowFirst(source, out);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), c.expected)
            << c.bytesPerPixel << " bytes, bottom first " << c.bottomRowFirst;
        out.assign(64, 0xee);
        // Into a texture's own rows, 6 bytes apart: the two bytes between them are not the copy's.
        std::vector<uint8_t> lent(12, 0xee);
        CopyToRgbaTopRowFirst(source, lent.data(), 6);
        std::vector<uint8_t> expected;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            expected.push_back(c.expected[i]);
            if (i % 4 == 3) {
                expected.push_back(0xee);
                expected.push_back(0xee);
            }
        }
        EXPECT_EQ(lent, expected) << c.bytesPerPixel << " bytes into rows 6 bytes apart";
    }
}

TEST(RenderGeometryTest, CheckPixelSourceNamesWhatIsWrong) {
    const uint8_t pixels[16] = {};
    struct Case {
        PixelSource source;
        const char* message;
    };
    const Case cases[] = {
        {{5, 0, 0, 2, 4, pixels, 8, false}, "pixels of texture 5: size 0x2 is outside 1..16384"},
        {{5, 0, 20000, 1, 4, pixels, 80000, false}, "size 20000x1"},
        {{5, 0, 2, 2, 2, pixels, 8, false}, "2 bytes per pixel (1, 3 or 4 expected)"},
        {{5, 0, 2, 2, 4, pixels, 7, false}, "stride 7 is shorter than a row of 8 bytes"},
        {{5, 0, 2, 2, 4, nullptr, 8, false}, "no pixel data"},
    };
    for (const Case& c : cases) {
        const Status status = CheckPixelSource(c.source);
        ASSERT_FALSE(status.ok()) << c.message;
        EXPECT_NE(status.error().find(c.message), std::string::npos) << status.error();
    }
}

} // namespace
