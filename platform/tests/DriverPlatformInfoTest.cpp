#include "platform/driver/PlatformInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DriverPlatformInfoTest, RegionIsTheLocaleTerritory) {
    struct Case {
        std::string locale, region;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "DE"},
        {"pt_br", "BR"},
        {"sr_RS@latin", "RS"},
        {"en_GB.ISO-8859-1@euro", "GB"},
        {"en", ""},
        {"C", ""},
        {"C.UTF-8", ""},
        {"es_419.UTF-8", ""},
        {"", ""},
        {"de_", ""},
        {"x_DEU", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformInfo::RegionFromLocale(c.locale), c.region) << c.locale;
    }
}

TEST(DriverPlatformInfoTest, OptionsWinOverTheLocaleEnvironment) {
    const LocaleEnvironment env{std::nullopt, std::nullopt, "fr_CA.UTF-8"};
    const PlatformInfo fromLocale = PlatformInfo::Resolve(RunningPlatform::Desktop, {}, {}, false, env);
    EXPECT_EQ(fromLocale.Language(), "French");
    EXPECT_EQ(fromLocale.RegionCode(), "CA");
    EXPECT_EQ(fromLocale.ApplicationIdentifier(), "com.avatarmaker.app");
    EXPECT_FALSE(fromLocale.IsAndroid() || fromLocale.IsIos() || fromLocale.IsDevelopmentHost());

    const PlatformInfo given =
        PlatformInfo::Resolve(RunningPlatform::Android, std::string("German"), std::string("at"), true, env);
    EXPECT_EQ(given.Language(), "German");
    EXPECT_EQ(given.RegionCode(), "AT");
    EXPECT_TRUE(given.IsAndroid());
    EXPECT_TRUE(given.IsDevelopmentHost());
}

TEST(DriverPlatformInfoTest, PlatformNamesRoundTrip) {
    for (RunningPlatform p : {RunningPlatform::Desktop, RunningPlatform::Android, RunningPlatform::Ios}) {
        EXPECT_EQ(PlatformInfo::PlatformFromName(PlatformInfo::PlatformName(p)), p);
    }
    EXPECT_EQ(PlatformInfo::PlatformFromName("IOS"), RunningPlatform::Ios);
    EXPECT_FALSE(PlatformInfo::PlatformFromName("windows"));
}

} // namespace
