#include "platform/base/ColorUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct HsvCase {
    RgbaColor rgb;
    float h, s, v;
};

void ExpectColorNear(RgbaColor actual, RgbaColor expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

} // namespace

TEST(ColorUtilsTest, RgbToHsvKnownValues) {
    const std::vector<HsvCase> cases = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 1}, 1.0f / 3, 1, 1},
        {{0, 0, 1, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
        {{1, 0.5f, 0, 1}, 1.0f / 12, 1, 1},
        {{0.5f, 0.25f, 0.25f, 1}, 0, 0.5f, 0.5f},
        {{0.5f, 0.5f, 0.5f, 0.2f}, 0, 0, 0.5f}, // grey: no hue, alpha ignored
        {{0, 0, 0, 1}, 0, 0, 0},
        {{1, 0, 0.5f, 1}, 11.0f / 12, 1, 1},
    };
    for (const HsvCase& c : cases) {
        float h = -1, s = -1, v = -1;
        ColorUtils::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

TEST(ColorUtilsTest, HsvToRgbKnownValuesWrapHueAndGiveOpaqueAlpha) {
    ExpectColorNear(ColorUtils::HSVToRGB(0, 1, 1), {1, 0, 0, 1}, 1e-6f);
    ExpectColorNear(ColorUtils::HSVToRGB(0.5f, 1, 1), {0, 1, 1, 1}, 1e-6f);
    ExpectColorNear(ColorUtils::HSVToRGB(1, 1, 1), {1, 0, 0, 1}, 1e-6f);      // hue 1 is red again
    ExpectColorNear(ColorUtils::HSVToRGB(-1e-9f, 1, 1), {1, 0, 0, 1}, 1e-5f); // just below 0
    ExpectColorNear(ColorUtils::HSVToRGB(1.25f, 1, 1), ColorUtils::HSVToRGB(0.25f, 1, 1), 1e-6f);
    ExpectColorNear(ColorUtils::HSVToRGB(0.7f, 0, 0.4f), {0.4f, 0.4f, 0.4f, 1}, 0);
    ExpectColorNear(ColorUtils::HSVToRGB(2.0f / 3, 0.5f, 0.8f), {0.4f, 0.4f, 0.8f, 1}, 1e-6f);
}

TEST(ColorUtilsTest, HsvRoundTripOverAColourGrid) {
    for (int r = 0; r <= 10; ++r) {
        for (int g = 0; g <= 10; ++g) {
            for (int b = 0; b <= 10; ++b) {
                RgbaColor in{r / 10.0f, g / 10.0f, b / 10.0f, 1};
                float h, s, v;
                ColorUtils::RGBToHSV(in, h, s, v);
                ASSERT_GE(h, 0.0f);
                ASSERT_LT(h, 1.0f);
                ExpectColorNear(ColorUtils::HSVToRGB(h, s, v), in, 1e-5f);
            }
        }
    }
}

TEST(ColorUtilsTest, ParsesHtmlColoursExactly) {
    struct Case {
        const char* text;
        RgbaColor expected;
    };
    const std::vector<Case> cases = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#fbcdd5", {251 / 255.0f, 205 / 255.0f, 213 / 255.0f, 1}},
        {"#822A3B", {130 / 255.0f, 42 / 255.0f, 59 / 255.0f, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#F0A", {1, 0, 170 / 255.0f, 1}},
        {"#F0A8", {1, 0, 170 / 255.0f, 136 / 255.0f}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::optional<RgbaColor> parsed = ColorUtils::ParseHtmlColor(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ColorUtilsTest, RejectsMalformedHtmlColours) {
    for (const char* text : {"", "#", "FF0000", "#GG0000", "#12345", "#1234567", "#123456789", "#FF0000 ",
                             " #FF0000", "#+1+2+3", "##FF000", "#12", "red"}) {
        EXPECT_FALSE(ColorUtils::ParseHtmlColor(text).has_value()) << '"' << text << '"';
    }
}

TEST(ColorUtilsTest, ColoursCompareAllFourComponentsAndConvertToBytes) {
    EXPECT_EQ(RgbaColor::white, (RgbaColor{1, 1, 1, 1}));
    EXPECT_NE(RgbaColor::black, RgbaColor::clear); // differ in alpha only
    EXPECT_EQ(Color32::From({0.5f, -1, 2, 0.2f}), (Color32{128, 0, 255, 51}));
    EXPECT_EQ(Color32::ToByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ((Color32{51, 0, 255, 128}).ToColor(), (RgbaColor{51 / 255.0f, 0, 1, 128 / 255.0f}));
}
