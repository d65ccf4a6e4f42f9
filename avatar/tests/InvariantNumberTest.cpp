#include "avatar/InvariantNumber.h"
#include "avatar/Utils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

TEST(InvariantNumberTest, FloatsAreWrittenInTheGeneralNotation) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.5f, "0.5"},
        {-0.25f, "-0.25"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"}, // the smallest exponent still written fixed
        {0.00001f, "1E-05"}, // below it the exponent notation starts
        {0.000015f, "1.5E-05"},
        {123456790.0f, "123456790"}, // nine digits before the point are still fixed
        {1e9f, "1E+09"},
        {255.0f, "255"},
        {1234.5f, "1234.5"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvariantNumber::FormatFloat(c.value), c.text) << "value " << c.text;
    }
}

// Every finite float, drawn as random bit patterns, reads back bit for bit from its text.
TEST(InvariantNumberTest, WrittenFloatsReadBackBitForBit) {
    std::mt19937 random(20240611);
    int checked = 0;
    while (checked < 50000) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        std::string text = InvariantNumber::FormatFloat(value);
        std::optional<float> back = InvariantNumber::ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << text;
        ++checked;
    }
}

TEST(InvariantNumberTest, ParseFloatTakesInvariantTextOnly) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"1", 1.0f},           {" 0.5 ", 0.5f},       {"+2", 2.0f},
        {"-2.5", -2.5f},       {"1E-05", 0.00001f},   {"1e-05", 0.00001f},
        {".5", 0.5f},          {"1,5", std::nullopt}, {"1 000", std::nullopt},
        {"", std::nullopt},    {"abc", std::nullopt}, {"1.5x", std::nullopt},
        {"--1", std::nullopt}, {"+-1", std::nullopt}, {"1e39", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvariantNumber::ParseFloat(c.text), c.value) << "text \"" << c.text << "\"";
    }
    EXPECT_TRUE(std::isnan(*InvariantNumber::ParseFloat("NaN")));
    EXPECT_EQ(InvariantNumber::ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
}

TEST(InvariantNumberTest, ParseInt32AcceptsSurroundingSpaceAndASign) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"3", 3},
        {"-1", -1},
        {"+7", 7},
        {" 12\r", 12},
        {"\t-2147483648 ", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"+-3", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvariantNumber::ParseInt32(c.text), c.value) << "text \"" << c.text << "\"";
    }
}

TEST(UtilsTest, ColorToArrayWritesFourComponents) {
    EXPECT_EQ(Utils::ColorToArray(RgbaColor::white), "[1, 1, 1, 1]");
    EXPECT_EQ(Utils::ColorToArray({0.5f, 0.00001f, 0.0f, 1.0f}), "[0.5, 1E-05, 0, 1]");
    // Not a number is kept as a text so that the file stays JSON.
    EXPECT_EQ(Utils::ColorToArray({std::nanf(""), 1, 1, 1}), "[\"NaN\", 1, 1, 1]");
}

TEST(UtilsTest, HexColorScalesRedGreenBlueBy255) {
    Vec3 hex = Utils::HexColor({0.5f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(hex, (Vec3{127.5f, 0.0f, 255.0f}));
}

} // namespace
