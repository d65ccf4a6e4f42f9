#include "export/PictureReshaper.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

Texture Filled(int side, RgbaColor colour) {
    Texture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.SetPixel(x, y, colour);
        }
    }
    return picture;
}

TEST(PictureReshaperTest, AFlatPictureStaysFlatAtEverySize) {
    const RgbaColor colour{0.2f, 0.6f, 1.0f, 1.0f};
    Texture picture = Filled(64, colour);
    for (int side : {16, 32, 100, 128, 256}) {
        Texture resized = PictureReshaper::Resample(picture, side, side);
        ASSERT_EQ(resized.width(), side);
        for (auto [x, y] : {std::pair{0, 0}, {side - 1, side - 1}, {side / 2, 0}, {side / 3, side / 2}}) {
            EXPECT_EQ(resized.GetPixel(x, y), picture.GetPixel(0, 0)) << side << " at " << x << "," << y;
        }
    }
}

// Clear pixels carry black; a filter in straight alpha would darken the red next to them.
TEST(PictureReshaperTest, EdgesNextToClearPixelsKeepTheirColour) {
    Texture picture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 31; ++x) {
            picture.SetPixel(x, y, {1, 0, 0, 1});
        }
    }
    for (int side : {16, 128}) {
        Texture resized = PictureReshaper::Resample(picture, side, side);
        int seen = 0;
        for (int x = 0; x < side; ++x) {
            RgbaColor p = resized.GetPixel(x, side / 2);
            if (p.a > 0.02f) {
                EXPECT_GT(p.r, 0.95f) << side << " column " << x;
                EXPECT_LT(p.g, 0.05f) << side << " column " << x;
                ++seen;
            } else if (p.a == 0) {
                EXPECT_EQ(p, (RgbaColor{0, 0, 0, 0})) << "a clear pixel keeps no colour";
            }
        }
        EXPECT_GT(seen, side / 3);
    }
}

// A shrink averages what is under each pixel: a fine checkerboard becomes an even grey, which a
// nearest-pixel pick would not.
TEST(PictureReshaperTest, AShrinkAveragesFineDetail) {
    Texture picture(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            float v = (x + y) % 2 == 0 ? 1.0f : 0.0f;
            picture.SetPixel(x, y, {v, v, v, 1});
        }
    }
    Texture resized = PictureReshaper::Resample(picture, 64, 64);
    for (auto [x, y] : {std::pair{10, 10}, {32, 40}, {60, 5}}) {
        EXPECT_NEAR(resized.GetPixel(x, y).r, 0.5f, 0.01f) << x << "," << y;
    }
}

TEST(PictureReshaperTest, FramesClearTheOutsideAndKeepTheInside) {
    const RgbaColor colour{0.3f, 0.5f, 0.7f, 1.0f};
    Texture picture = Filled(256, colour);
    struct Case {
        PictureFrame frame;
        int x, y;
        float alpha;
    };
    const Case cases[] = {
        {PictureFrame::Square, 0, 0, 1},     {PictureFrame::Circle, 0, 0, 0},
        {PictureFrame::Circle, 128, 128, 1}, {PictureFrame::Circle, 128, 0, 1},
        {PictureFrame::Circle, 0, 128, 1},   {PictureFrame::Circle, 30, 30, 0},
        {PictureFrame::Rounded, 0, 0, 0},    {PictureFrame::Rounded, 30, 30, 1},
        {PictureFrame::Rounded, 128, 0, 1},  {PictureFrame::Rounded, 255, 128, 1},
        {PictureFrame::Rounded, 3, 3, 0},    {PictureFrame::Rounded, 252, 252, 0},
    };
    for (const Case& c : cases) {
        Texture framed = PictureReshaper::Reshape(picture, {256, c.frame});
        RgbaColor p = framed.GetPixel(c.x, c.y);
        EXPECT_EQ(p.a, c.alpha) << int(c.frame) << " at " << c.x << "," << c.y;
        if (c.alpha > 0) {
            EXPECT_EQ(p, picture.GetPixel(c.x, c.y));
        } else {
            EXPECT_EQ(p, (RgbaColor{0, 0, 0, 0}));
        }
    }
}

TEST(PictureReshaperTest, APictureWithoutAlphaIsFramedAsAnOpaqueOne) {
    Texture opaque(64, 64, TextureFormat::RGB24);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            opaque.SetPixel(x, y, {0.2f, 0.4f, 0.6f, 1});
        }
    }
    for (int side : {64, 32}) {
        Texture framed = PictureReshaper::Reshape(opaque, {side, PictureFrame::Circle});
        ASSERT_EQ(framed.format(), TextureFormat::RGBA32);
        EXPECT_EQ(framed.GetPixel(0, 0).a, 0.0f) << side;
        EXPECT_EQ(framed.GetPixel(side / 2, side / 2), opaque.GetPixel(0, 0)) << side;
    }
}

// The circle's edge is blended over one pixel, not stepped, and stays symmetric.
TEST(PictureReshaperTest, TheCircleEdgeIsSmoothAndSymmetric) {
    const int side = 512;
    int partial = 0;
    for (int x = 0; x < side; ++x) {
        float c = PictureReshaper::Coverage(PictureFrame::Circle, side, x, 40);
        EXPECT_FLOAT_EQ(c, PictureReshaper::Coverage(PictureFrame::Circle, side, side - 1 - x, 40));
        EXPECT_FLOAT_EQ(c, PictureReshaper::Coverage(PictureFrame::Circle, side, 40, x));
        if (c > 0 && c < 1) {
            ++partial;
        }
    }
    EXPECT_GE(partial, 2);
    EXPECT_LE(partial, 8);
}

} // namespace
