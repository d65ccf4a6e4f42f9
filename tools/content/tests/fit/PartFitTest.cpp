// Where parts may draw: masks from picture differences, distances to reference layers, and the
// misfits of small hand-made avatars.

#include "tools/content/PartFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kSide = 64;

Coverage Disc(int cx, int cy, int r) {
    Coverage mask{kSide, std::vector<std::uint8_t>(kSide * kSide, 0)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                mask.on[y * kSide + x] = 1;
            }
        }
    }
    return mask;
}

Coverage Box(int x0, int y0, int x1, int y1) {
    Coverage mask{kSide, std::vector<std::uint8_t>(kSide * kSide, 0)};
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            mask.on[y * kSide + x] = 1;
        }
    }
    return mask;
}

} // namespace

TEST(PartFitTest, DifferenceMarksChangedPixelsWithTheTopRowFirst) {
    Texture without(4, 4);
    Texture with(4, 4);
    // Texture rows count from the bottom: (1, 3) is in the top row of the picture.
    with.SetPixel(1, 3, RgbaColor{1, 0, 0, 1});
    // A change within the threshold is not drawn.
    with.SetPixel(2, 0, RgbaColor{4 / 255.0f, 0, 0, 0});
    Coverage mask = PartFit::Difference(without, with, 8);
    ASSERT_EQ(mask.side, 4);
    EXPECT_TRUE(mask.At(1, 0));
    EXPECT_FALSE(mask.At(2, 3));
    EXPECT_EQ(mask.Count(), 1);
}

TEST(PartFitTest, DifferenceOfPicturesOfOtherSizesIsEmpty) {
    Coverage mask = PartFit::Difference(Texture(4, 4), Texture(8, 8));
    EXPECT_EQ(mask.side, 0);
    EXPECT_TRUE(mask.on.empty());
}

TEST(PartFitTest, DistanceGrowsAwayFromTheNearestCoveredPixel) {
    Coverage left = Box(0, 0, 0, kSide - 1);
    Coverage dot = Box(40, 10, 40, 10);
    std::vector<float> d = PartFit::DistanceTo({&left, &dot}, kSide);
    EXPECT_FLOAT_EQ(d[10 * kSide + 0], 0);
    EXPECT_FLOAT_EQ(d[30 * kSide + 12], 12);                    // straight along a row from the left edge
    EXPECT_FLOAT_EQ(d[10 * kSide + 43], 3);                     // beside the dot
    EXPECT_NEAR(d[13 * kSide + 43], 3 * std::sqrt(2.0f), 1e-4); // diagonal from the dot
}

TEST(PartFitTest, FeaturesOnTheHeadFitAndOnesBesideItAreFlagged) {
    Coverage head = Disc(32, 32, 16);
    struct Case {
        const char* what;
        Coverage mouth;
        int pixels;
        int farthest;
    };
    std::vector<Case> cases = {
        {"inside the head", Box(28, 38, 36, 40), 0, 0},
        // The head's edge is at x = 48 on row 32; a margin of two pixels allows x = 49 and 50.
        {"on the edge, within the margin", Box(44, 32, 50, 32), 0, 0},
        {"reaching past the margin", Box(44, 32, 53, 32), 3, 5},
        {"floating off the face", Box(56, 4, 57, 5), 4, 0},
    };
    for (Case& c : cases) {
        std::map<std::string, Coverage> coverage{{"head", head}, {"mouth", c.mouth}};
        std::vector<Misfit> misfits =
            PartFit::Check(coverage, {{"mouth", 7}}, {FitRule{"mouth", {"head"}, 2}});
        if (c.pixels == 0) {
            EXPECT_TRUE(misfits.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(misfits.size(), 1u) << c.what;
        EXPECT_EQ(misfits[0].leaf, "mouth");
        EXPECT_EQ(misfits[0].part, 7);
        EXPECT_EQ(misfits[0].pixels, c.pixels) << c.what;
        if (c.farthest > 0) {
            EXPECT_EQ(misfits[0].farthest, c.farthest) << c.what;
        } else {
            EXPECT_GT(misfits[0].farthest, 15) << c.what;
        }
    }
}

TEST(PartFitTest, APlaceMadeOfSeveralLayersAcceptsPixelsNearAnyOfThem) {
    Coverage head = Disc(20, 20, 8);
    Coverage body = Box(0, 40, kSide - 1, kSide - 1);
    Coverage beard = Box(18, 29, 22, 52); // from the chin (row 28) down over the chest
    std::map<std::string, Coverage> coverage{{"head", head}, {"body", body}, {"facial_hair", beard}};
    std::map<std::string, std::int32_t> parts{{"facial_hair", 2}};
    // Halfway between the chin and the chest the beard is at most eight pixels from either.
    EXPECT_TRUE(PartFit::Check(coverage, parts, {FitRule{"facial_hair", {"head", "body"}, 8}}).empty());
    std::vector<Misfit> headOnly = PartFit::Check(coverage, parts, {FitRule{"facial_hair", {"head"}, 8}});
    ASSERT_EQ(headOnly.size(), 1u);
    EXPECT_GT(headOnly[0].pixels, 0);
}

TEST(PartFitTest, RulesWithoutDrawnReferencesOrWithoutTheLeafAreSkipped) {
    Coverage mouth = Box(0, 0, 3, 3);
    std::map<std::string, Coverage> noHead{
        {"mouth", mouth}, {"head", Coverage{kSide, std::vector<std::uint8_t>(kSide * kSide, 0)}}};
    EXPECT_TRUE(PartFit::Check(noHead, {}, {FitRule{"mouth", {"head"}, 0}}).empty());
    std::map<std::string, Coverage> noMouth{{"head", Disc(32, 32, 10)}};
    EXPECT_TRUE(PartFit::Check(noMouth, {}, {FitRule{"mouth", {"head"}, 0}}).empty());
}
