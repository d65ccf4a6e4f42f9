#include "platform/text/TextRasterizer.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct InkBounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive
    bool Empty() const { return right < 0; }
};

InkBounds InkOf(const TextBitmap& bitmap) {
    InkBounds ink;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y) > 0) {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                       std::max(ink.bottom, y)};
            }
        }
    }
    return ink;
}

class TextRasterizerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts.reset(); }
    void SetUp() override {
        if (!fonts->HasOwnFace(FontScript::Main)) {
            GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
        }
    }
    static inline std::unique_ptr<FontLibrary> fonts;
};

TEST_F(TextRasterizerTest, BitmapCoversTheBoxWithTheTopRowFirst) {
    TextShaper shaper(*fonts);
    TextRasterizer rasterizer;
    TextStyle style;
    style.pixelSize = 20;
    for (VAlign v : {VAlign::Top, VAlign::Bottom}) {
        style.vAlign = v;
        auto layout = shaper.Layout("Hi", style, {100, 60});
        TextBitmap bitmap = rasterizer.Render(*layout);
        ASSERT_EQ(bitmap.width, 100);
        ASSERT_EQ(bitmap.height, 60);
        ASSERT_EQ(bitmap.alpha.size(), 100u * 60u);
        InkBounds ink = InkOf(bitmap);
        ASSERT_FALSE(ink.Empty());
        const TextLine& line = layout->lines[0];
        // Capital letters stand on the baseline and reach most of the way up to the ascent.
        EXPECT_NEAR(ink.bottom + 1, line.baseline, 1);
        EXPECT_GT(ink.top, line.baseline - line.ascent - 1);
        EXPECT_GE(ink.left, static_cast<int>(line.x));
        EXPECT_LE(ink.right, static_cast<int>(line.x + line.width) + 1);
        if (v == VAlign::Top) {
            EXPECT_LT(ink.bottom, 30);
        } else {
            EXPECT_GE(ink.top, 30);
        }
    }
}

TEST_F(TextRasterizerTest, UnboundedLayoutGivesABitmapOfTheBlock) {
    TextShaper shaper(*fonts);
    auto layout = shaper.Layout("Avatar\nMaker", {});
    TextBitmap bitmap = TextRasterizer().Render(*layout);
    EXPECT_EQ(bitmap.width, static_cast<int>(std::ceil(layout->width)));
    EXPECT_EQ(bitmap.height, static_cast<int>(std::ceil(layout->height)));
    InkBounds ink = InkOf(bitmap);
    EXPECT_GE(ink.bottom, static_cast<int>(layout->lines[1].baseline) - 2) << "the second line is drawn";
}

TEST_F(TextRasterizerTest, GlyphsAreRenderedOnceAndTheSameLayoutGivesTheSamePixels) {
    TextShaper shaper(*fonts);
    TextRasterizer rasterizer;
    auto layout = shaper.Layout("Save slot", {}, {120, 30});
    TextBitmap first = rasterizer.Render(*layout);
    uint64_t rendered = rasterizer.GlyphRenderCount();
    EXPECT_GT(rendered, 0u);
    EXPECT_LE(rendered, layout->glyphs.size());
    TextBitmap second;
    rasterizer.RenderInto(*layout, second);
    EXPECT_EQ(rasterizer.GlyphRenderCount(), rendered);
    EXPECT_EQ(second.alpha, first.alpha);
}

TEST_F(TextRasterizerTest, GlyphsOutsideTheBoxAreClipped) {
    TextShaper shaper(*fonts);
    TextStyle style;
    style.pixelSize = 40;
    style.wrap = false;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    auto layout = shaper.Layout("Wide text that overflows", style, {30, 10});
    EXPECT_FALSE(layout->fits);
    TextBitmap bitmap = TextRasterizer().Render(*layout);
    EXPECT_EQ(bitmap.alpha.size(), 30u * 10u);
    EXPECT_FALSE(InkOf(bitmap).Empty());
}

} // namespace
