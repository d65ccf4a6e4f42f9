// The save time of a slot in the device's language and region: ICU's short date and long time.

#include "menu/SlotTimeFormat.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-25 15:04:05 UTC.
constexpr long long kChristmas = 1798211045;

TEST(SlotTimeFormatTest, DateAndTimeFollowTheLanguageAndRegion) {
    struct Case {
        const char* language;
        const char* region;
        const char* zone;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "US", "UTC", "12/25/26\n3:04:05\u202fPM UTC"},
        {"en", "GB", "UTC", "25/12/2026\n15:04:05 UTC"},
        {"de", "DE", "Europe/Berlin", "25.12.26\n16:04:05 MEZ"},
        {"ja", "", "Asia/Tokyo", "2026/12/26\n0:04:05 JST"},
    };
    for (const Case& c : cases) {
        SlotTimeFormat format(c.language, c.region, c.zone);
        EXPECT_EQ(format.Format(kChristmas), c.expected) << format.LocaleName();
    }
}

TEST(SlotTimeFormatTest, UnknownLanguageStillGivesADateAndATime) {
    SlotTimeFormat format("", "", "UTC");
    EXPECT_EQ(format.LocaleName(), "en");
    EXPECT_EQ(format.Format(kChristmas), "12/25/26\n3:04:05\u202fPM UTC");
    SlotTimeFormat unknown("xx", "QQ", "UTC");
    EXPECT_NE(unknown.Format(kChristmas).find('\n'), std::string::npos);
}

} // namespace
