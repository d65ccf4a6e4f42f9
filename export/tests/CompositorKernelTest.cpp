#include "export/MergeKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The merge of one pixel as written out for a single channel at a time.
RgbaColor ScalarBlend(RgbaColor s, RgbaColor d) {
    if (s.a == 0) {
        return d;
    }
    float t = d.a < 0 ? 0 : (d.a > 1 ? 1 : d.a);
    return {s.r + (d.r - s.r) * t, s.g + (d.g - s.g) * t, s.b + (d.b - s.b) * t, s.a + (d.a - s.a) * t + d.a};
}

RgbaColor Tinted(const uint8_t* p, int bytesPerPixel, RgbaColor tint) {
    RgbaColor level = Color32{p[0], p[1], p[2], bytesPerPixel == 4 ? p[3] : uint8_t{255}}.ToColor();
    return {level.r * tint.r, level.g * tint.g, level.b * tint.b, level.a * tint.a};
}

// Bit for bit, except that any NaN matches any NaN.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        uint32_t bits = random();
        // Many zero and full levels, so alpha 0 and 1 meet every canvas value.
        b = bits % 4 == 0 ? 0 : bits % 4 == 1 ? 255 : static_cast<uint8_t>(bits >> 8);
    }
    return bytes;
}

std::vector<float> AwkwardCanvas(int pixels, uint32_t seed) {
    const float values[] = {0, -0.0f, 1, 0.5f, 2.5f, -1, kNaN, kInfinity, -kInfinity, 1e-40f, 3, 0.2f, 1.75f};
    std::mt19937 random(seed);
    std::vector<float> canvas(static_cast<size_t>(pixels) * 4);
    for (float& v : canvas) {
        v = values[random() % std::size(values)];
    }
    return canvas;
}

// The canvas after blending the part pixel by pixel with the scalar formula.
std::vector<float> Expected(std::vector<float> canvas, const std::vector<uint8_t>& part, int bytesPerPixel,
                            RgbaColor tint) {
    for (size_t i = 0; i < canvas.size() / 4; ++i) {
        RgbaColor s;
        std::memcpy(static_cast<void*>(&s), &canvas[4 * i], sizeof s);
        RgbaColor out = ScalarBlend(s, Tinted(&part[bytesPerPixel * i], bytesPerPixel, tint));
        std::memcpy(&canvas[4 * i], &out, sizeof out);
    }
    return canvas;
}

void ExpectSameFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_TRUE(SameFloat(actual[i], expected[i]))
            << "entry " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

} // namespace

TEST(CompositorKernelTest, BlendRowMatchesThePerPixelFormulaOnAwkwardValues) {
    const RgbaColor tints[] = {
        RgbaColor::white, {0.3f, 0.6f, 0.9f, 0.5f}, {2, -1, 0, 1.5f}, {kNaN, 1, kInfinity, -0.5f}};
    constexpr int kPixels = 203; // not a multiple of the group size
    for (int bytesPerPixel : {3, 4}) {
        for (const RgbaColor& tint : tints) {
            std::vector<uint8_t> part = RandomBytes(kPixels * bytesPerPixel, 7);
            std::vector<float> canvas = AwkwardCanvas(kPixels, 11);
            std::vector<float> expected = canvas;
            for (int i = 0; i < kPixels; ++i) {
                RgbaColor s;
                std::memcpy(static_cast<void*>(&s), &expected[4 * i], sizeof s);
                RgbaColor out = ScalarBlend(s, Tinted(&part[bytesPerPixel * i], bytesPerPixel, tint));
                std::memcpy(&expected[4 * i], &out, sizeof out);
            }
            MergeKernel::BlendRow(part.data(), bytesPerPixel, kPixels, MergeKernel::MakeTable(tint),
                                  SkipClear::Never, canvas.data());
            for (size_t i = 0; i < canvas.size(); ++i) {
                ASSERT_TRUE(SameFloat(canvas[i], expected[i]))
                    << "entry " << i << ": " << canvas[i] << " vs " << expected[i] << ", " << bytesPerPixel
                    << " bytes";
            }
        }
    }
}

TEST(CompositorKernelTest, FlatAndOpaqueRunsMatchThePerPixelFormula) {
    // Runs of one pixel repeated (flat colour), opaque or not, between mixed groups, under tints
    // whose alpha reaches 1 (blends with t = 1) or not.
    constexpr int kPixels = 1021;
    std::mt19937 random(3);
    std::vector<uint8_t> part(kPixels * 4);
    for (int i = 0; i < kPixels;) {
        uint32_t bits = random();
        int run = 1 + static_cast<int>(bits % 23);
        uint8_t pixel[4] = {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                            static_cast<uint8_t>(bits >> 24),
                            bits % 3 == 0 ? uint8_t{255} : static_cast<uint8_t>(bits)};
        for (int k = 0; k < run && i < kPixels; ++k, ++i) {
            std::memcpy(&part[4 * i], pixel, 4);
        }
    }
    for (RgbaColor tint : {RgbaColor::white, RgbaColor{0.5f, 1, 0.25f, 1.5f}, RgbaColor{1, 1, 1, 0.75f},
                           RgbaColor{2, -1, 0.5f, std::numeric_limits<float>::infinity()}}) {
        std::vector<float> canvas = AwkwardCanvas(kPixels, 13);
        std::vector<float> expected = Expected(canvas, part, 4, tint);
        MergeKernel::BlendRow(part.data(), 4, kPixels, MergeKernel::MakeTable(tint), SkipClear::Never,
                              canvas.data());
        ExpectSameFloats(canvas, expected);
    }
}

TEST(CompositorKernelTest, SkippingClearPartPixelsLeavesTheSameBits) {
    // Finite non-negative canvas values as tame tints produce them, with alpha 0 here and there.
    constexpr int kPixels = 4099;
    std::mt19937 random(5);
    std::vector<float> canvas(kPixels * 4);
    for (size_t i = 0; i < canvas.size(); ++i) {
        uint32_t bits = random();
        canvas[i] = i % 4 == 3 && bits % 7 == 0 ? 0.0f : static_cast<float>(bits % 3000) / 1000.0f;
    }
    std::vector<uint8_t> part = RandomBytes(kPixels * 4, 9);
    for (size_t i = 0; i + 160 <= part.size(); i += 256) {
        std::memset(&part[i], 0, 160); // clear groups and whole clear lines between mixed pixels
        part[i] = 77;                  // colour under zero alpha
        part[i + 70] = 9;
    }
    for (RgbaColor tint : {RgbaColor::white, RgbaColor{0.5f, 0.25f, 2, 0.75f}, RgbaColor{0, 0, 0, 0}}) {
        std::vector<float> skipped = canvas;
        std::vector<float> blended = canvas;
        MergeKernel::BlendRow(part.data(), 4, kPixels, MergeKernel::MakeTable(tint),
                              SkipClear::OverNonzeroAlpha, skipped.data());
        MergeKernel::BlendRow(part.data(), 4, kPixels, MergeKernel::MakeTable(tint), SkipClear::Never,
                              blended.data());
        EXPECT_EQ(std::memcmp(skipped.data(), blended.data(), skipped.size() * sizeof(float)), 0);
        // With every canvas alpha nonzero, whole clear cache lines go by without a canvas test.
        std::vector<float> covered = canvas;
        for (size_t i = 3; i < covered.size(); i += 4) {
            covered[i] += 0.5f;
        }
        ASSERT_TRUE(MergeKernel::Covered(covered.data(), kPixels));
        std::vector<float> coveredBlended = covered;
        MergeKernel::BlendRow(part.data(), 4, kPixels, MergeKernel::MakeTable(tint),
                              SkipClear::OverCoveredCanvas, covered.data());
        MergeKernel::BlendRow(part.data(), 4, kPixels, MergeKernel::MakeTable(tint), SkipClear::Never,
                              coveredBlended.data());
        EXPECT_EQ(std::memcmp(covered.data(), coveredBlended.data(), covered.size() * sizeof(float)), 0);
    }
}

TEST(CompositorKernelTest, LoadRowReadsLevelsOverTwoFiftyFiveTimesTheTint) {
    std::vector<uint8_t> levels(256 * 4);
    for (int i = 0; i < 256 * 4; ++i) {
        levels[i] = static_cast<uint8_t>(i / 4);
    }
    RgbaColor tint{0.7f, 1, 0.1f, 0.5f};
    std::vector<float> canvas(256 * 4);
    MergeKernel::LoadRow(levels.data(), 4, 256, MergeKernel::MakeTable(tint), canvas.data());
    for (int level = 0; level < 256; ++level) {
        float f = Color32::ToFloat(static_cast<uint8_t>(level));
        EXPECT_EQ(canvas[4 * level], f * 0.7f);
        EXPECT_EQ(canvas[4 * level + 1], f);
        EXPECT_EQ(canvas[4 * level + 3], f * 0.5f);
    }
    MergeKernel::LoadRow(levels.data(), 3, 10, MergeKernel::MakeTable(RgbaColor::white), canvas.data());
    EXPECT_EQ(canvas[3], 1.0f) << "three bytes a pixel read as opaque";
}

TEST(CompositorKernelTest, StoreRowRoundsAsColor32Does) {
    std::vector<float> values = {
        kNaN, -kInfinity,   -1,           -0.0f,  0, 0.5f / 255, 0.49f / 255, 1.5f / 255,
        0.5f, 127.5f / 255, 254.5f / 255, 0.998f, 1, 1.0001f,    7,           kInfinity};
    for (int level = 0; level <= 255; ++level) {
        values.push_back(Color32::ToFloat(static_cast<uint8_t>(level)));
        values.push_back(std::nextafter((level + 0.5f) / 255, 0.0f));
        values.push_back((level + 0.5f) / 255);
    }
    while (values.size() % 4 != 0) {
        values.push_back(0.25f);
    }
    std::vector<uint8_t> bytes(values.size());
    MergeKernel::StoreRow(values.data(), static_cast<int>(values.size() / 4), bytes.data());
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(bytes[i], Color32::ToByte(values[i])) << values[i];
    }
}
