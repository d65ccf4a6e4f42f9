// Dates and times as a locale writes them (ICU's short date and long time), in a named zone.

#include "platform/text/DateTimeFormat.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-25 15:04:05 UTC.
constexpr long long kChristmas = 1798211045;

TEST(TextDateTimeFormatTest, TheDateAndTheTimeFollowTheLocaleAndTheZone) {
    const struct {
        const char* locale;
        const char* zone;
        long long unixSeconds;
        const char* date;
        const char* time;
    } cases[] = {
        {"en_US", "UTC", kChristmas, "12/25/26", "3:04:05\u202fPM UTC"},
        {"de_DE", "Europe/Berlin", kChristmas, "25.12.26", "16:04:05 MEZ"},
        // The zone moves the day as well as the hour.
        {"ja", "Asia/Tokyo", kChristmas, "2026/12/26", "0:04:05 JST"},
        {"en_GB", "UTC", -1, "31/12/1969", "23:59:59 UTC"},
    };
    for (const auto& c : cases) {
        DateTimeFormat format(c.locale, c.zone);
        ASSERT_TRUE(format.IsOpen()) << c.locale;
        EXPECT_EQ(format.ShortDate(c.unixSeconds), c.date) << c.locale;
        EXPECT_EQ(format.LongTime(c.unixSeconds), c.time) << c.locale;
    }
}

} // namespace
