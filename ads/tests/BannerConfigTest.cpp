#include "ads/BannerConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::int32_t> Ids(const std::vector<Banner>& banners) {
    std::vector<std::int32_t> ids;
    for (const Banner& banner : banners) {
        ids.push_back(banner.id);
    }
    return ids;
}

BannerConfig Parsed(const std::string& text) {
    auto config = BannerConfig::Parse(text);
    EXPECT_TRUE(config.ok()) << config.error();
    return config.ok() ? config.value() : BannerConfig{};
}

TEST(BannerConfigTest, KeysReadWithTheirDefaults_NumbersAlsoAsText) {
    const BannerConfig config = Parsed(R"({"version": "7", "banners": [
        {"id": 4, "rate": 0.25, "age": 12, "androidBundle": "a.b", "iosBundle": "i.b", "pcBundle": "p.b",
         "androidUrl": "https://a", "iosUrl": "https://i", "pcUrl": "https://p", "banner": "http://x/4.png",
         "unknown": [1, 2]},
        {},
        {"id": " 12 ", "rate": "1.5", "age": null},
        {"id": "twelve", "age": "old", "rate": "much"},
        {"id": 3000000000, "age": -3000000000.0, "pcUrl": 5},
        "not an object", 17
    ]})");
    EXPECT_EQ(config.version, 7);
    ASSERT_EQ(config.entries.size(), 5u) << "entries that are not objects are left out";
    const Banner& full = config.entries[0].banner;
    EXPECT_EQ(full.id, 4);
    EXPECT_FLOAT_EQ(full.rate, 0.25f);
    EXPECT_EQ(full.age, 12);
    EXPECT_EQ(full.androidBundle, "a.b");
    EXPECT_EQ(full.iosBundle, "i.b");
    EXPECT_EQ(full.pcBundle, "p.b");
    EXPECT_EQ(full.androidUrl, "https://a");
    EXPECT_EQ(full.iosUrl, "https://i");
    EXPECT_EQ(full.pcUrl, "https://p");

    const Banner& empty = config.entries[1].banner;
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.rate, 0);
    EXPECT_EQ(empty.age, 18) << "an absent age is 18";
    EXPECT_EQ(empty.pcUrl, "");
    EXPECT_TRUE(config.entries[1].pictures.empty());

    EXPECT_EQ(config.entries[2].banner.id, 12);
    EXPECT_FLOAT_EQ(config.entries[2].banner.rate, 1.5f);
    EXPECT_EQ(config.entries[2].banner.age, 18) << "a null age is 18";
    EXPECT_EQ(config.entries[3].banner.id, 0) << "text holding no number reads as 0";
    EXPECT_EQ(config.entries[3].banner.age, 0);
    EXPECT_EQ(config.entries[3].banner.rate, 0);
    EXPECT_EQ(config.entries[4].banner.id, 2147483647) << "held at the ends of the 32-bit range";
    EXPECT_EQ(config.entries[4].banner.age, -2147483647 - 1);
    EXPECT_EQ(config.entries[4].banner.pcUrl, "5");
}

TEST(BannerConfigTest, UnreadableConfigurationsAreErrors) {
    for (const char* text : {"", "garbage", "[1, 2]", "{\"version\": 1", "\"text\"", "{\"banners\": {}}",
                             "{\"version\": 1e999}"}) {
        EXPECT_FALSE(BannerConfig::Parse(text).ok()) << text;
    }
    EXPECT_TRUE(BannerConfig::Parse("{}").ok()) << "no banners is an empty list";
    EXPECT_EQ(Parsed("{}").version, 0);
    EXPECT_TRUE(Parsed(R"({"version": 2, "banners": null})").entries.empty());
}

TEST(BannerConfigTest, TheDevicesLanguageKeyWinsOverThePlainPicture) {
    const BannerConfig config = Parsed(R"({"banners": [
        {"banner-German": "http://x/de.png", "banner": "http://x/all.png", "banner-Russian": "http://x/ru.png"},
        {"banner-German": "http://x/de-only.png"},
        {"banner-": "http://x/dash.png"}
    ]})");
    const struct {
        std::size_t entry;
        const char* language;
        std::optional<std::string> address;
    } cases[] = {
        {0, "German", "http://x/de.png"},      {0, "Russian", "http://x/ru.png"},
        {0, "English", "http://x/all.png"},    {0, "", "http://x/all.png"},
        {1, "German", "http://x/de-only.png"}, {1, "English", std::nullopt},
        {1, "german", std::nullopt},           {2, "English", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(config.entries[c.entry].PictureAddress(c.language), c.address)
            << "entry " << c.entry << " in " << c.language;
    }
}

TEST(BannerConfigTest, AgeAndPictureFilters_ThenThePlatformsFields) {
    const BannerConfig config = Parsed(R"({"version": 1, "banners": [
        {"id": 1, "banner": "http://x/1", "androidUrl": "market://details?id=a.one", "androidBundle": "a.one"},
        {"id": 2, "banner": "http://x/2", "androidUrl": "", "androidBundle": "a.two",
         "iosUrl": "https://i/2", "iosBundle": "i.two"},
        {"id": 3, "banner": "http://x/3", "androidUrl": "https://a/3", "androidBundle": ""},
        {"id": 4, "banner": "http://x/4", "androidUrl": "https://a/4", "androidBundle": "com.avatarmaker.app"},
        {"id": 5, "banner": "http://x/5", "androidUrl": "https://a/5", "androidBundle": "Com.AvatarMaker.App"},
        {"id": 6, "banner": "http://x/6", "androidUrl": "https://a/6", "androidBundle": "a.six", "age": 21},
        {"id": 7, "banner-German": "http://x/7", "androidUrl": "https://a/7", "androidBundle": "a.seven"},
        {"id": 8, "androidUrl": "https://a/8", "androidBundle": "a.eight"},
        {"id": 9, "banner": "http://x/9", "iosUrl": "https://i/9", "iosBundle": "i.nine",
         "pcUrl": "https://p/9", "pcBundle": "p.nine"}
    ]})");
    BannerAudience android{RunningPlatform::Android, "com.avatarmaker.app", "English", 18};
    EXPECT_EQ(Ids(config.Apply(android)), (std::vector<std::int32_t>{1, 5}))
        << "no url, no bundle, the app itself (exact case), too old, no picture: dropped; iOS fields ignored";

    android.userAge = 1890;
    android.language = "German";
    EXPECT_EQ(Ids(config.Apply(android)), (std::vector<std::int32_t>{1, 5, 6, 7}));

    const BannerAudience ios{RunningPlatform::Ios, "com.avatarmaker.app", "English", 18};
    EXPECT_EQ(Ids(config.Apply(ios)), (std::vector<std::int32_t>{2, 9}));
    const BannerAudience desktop{RunningPlatform::Desktop, "com.avatarmaker.app", "English", 18};
    EXPECT_EQ(Ids(config.Apply(desktop)), (std::vector<std::int32_t>{9}));
}

TEST(BannerConfigTest, PicturesComeOverTheWeb_TapsMayAlsoOpenTheStore) {
    const struct {
        const char* url;
        bool picture;
        bool tap;
    } cases[] = {
        {"http://x/a.png", true, true},
        {"HTTPS://x/a.png", true, true},
        {"market://details?id=a.b", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"intent://x", false, false},
        {"", false, false},
        {"http://", false, false},
        {"x/y.png", false, false},
        {"ht1p://x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BannerConfig::IsPictureAddress(c.url), c.picture) << c.url;
        EXPECT_EQ(BannerConfig::IsTapAddress(c.url), c.tap) << c.url;
    }
}

} // namespace
