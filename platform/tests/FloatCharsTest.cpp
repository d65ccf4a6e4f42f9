/*
 * Holds the number scanner to std::from_chars over a list of texts, then checks the converting
 * call for rounding, range errors and where it stops.
 */
#include "platform/base/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace {

// The browser build finds the end of a number with MatchEnd and converts only that text, so MatchEnd
// must stop where std::from_chars stops on the same text, and refuse what it refuses.
TEST(FloatCharsTest, ANumberEndsWhereFromCharsEndsIt) {
    // Many of these are numbers with something unfinished behind them: "2e+" ends after the 2 and
    // "0x1p3" after the 0. "+1" and " 1" are refused, as from_chars takes neither a plus sign nor
    // leading space.
    const char* cases[] = {
        "0",     "1.5", "-2.25", ".5",       "5.",  "1e10",  "1E-3x",   "2e",    "2e+",   "3.4.5", "1e+5",
        "-.5",   "inf", "-inf",  "INFINITY", "nan", "NaN12", "nan(x1)", "nan(x", "nan()", "infx",  "12abc",
        "0x1p3", "",    "-",     ".",        "e5",  "+1",    " 1",      "--1",   "1e5e5", "007",   "-0"};
    for (const char* text : cases) {
        const std::string s(text);
        double value = 0;
        const auto [end, error] =
            std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        const char* matched = FloatChars::MatchEnd(s.data(), s.data() + s.size());
        // Only this error means that no number was found, which MatchEnd reports by returning the
        // start. An out-of-range number still has an end to compare.
        if (error == std::errc::invalid_argument) {
            EXPECT_EQ(matched, s.data()) << "'" << s << "' is no number";
        } else {
            EXPECT_EQ(matched - s.data(), end - s.data()) << "'" << s << "'";
        }
    }
}

TEST(FloatCharsTest, ParseGivesTheNearestValueAndReportsTheRange) {
    double wide = 0;
    // These are the leading digits of the double nearest to one third, so exact equality is the
    // right check.
    const std::string third = "0.333333333333333314829616256247";
    EXPECT_EQ(FloatChars::Parse(third.data(), third.data() + third.size(), wide).ec, std::errc());
    EXPECT_EQ(wide, 1.0 / 3.0);
    float narrow = 7;
    // Above the largest float, about 3.4e38, though a double could hold it.
    const std::string huge = "1e39";
    EXPECT_EQ(FloatChars::Parse(huge.data(), huge.data() + huge.size(), narrow).ec,
              std::errc::result_out_of_range);
    EXPECT_EQ(narrow, 7) << "an out-of-range number leaves the value as it was";
    const std::string word = "x1";
    EXPECT_EQ(FloatChars::Parse(word.data(), word.data() + word.size(), wide).ptr, word.data());
}

} // namespace
