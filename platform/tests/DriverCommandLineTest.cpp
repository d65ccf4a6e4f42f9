#include "platform/driver/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Result<AppConfig> Parse(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

TEST(DriverCommandLineTest, NoArgumentsMeansTheWindowWithDefaults) {
    auto config = Parse({});
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_FALSE(config->Headless());
    EXPECT_FALSE(config->script || config->screenshotOut || config->screen || config->dpi || config->seed);
    EXPECT_EQ(config->platform, RunningPlatform::Desktop);
    EXPECT_FALSE(config->devHost);
}

TEST(DriverCommandLineTest, GoodValuesAreRead) {
    struct Case {
        std::vector<std::string_view> args;
        std::function<bool(const AppConfig&)> holds;
    };
    const Case cases[] = {
        {{"--headless"}, [](const AppConfig& c) { return c.Headless() && !c.screenshotOut; }},
        {{"--help"}, [](const AppConfig& c) { return c.showHelp; }},
        {{"-h"}, [](const AppConfig& c) { return c.showHelp; }},
        {{"--screen", "1080x1920"},
         [](const AppConfig& c) {
             return c.screen == PixelSize{1080, 1920};
         }},
        {{"--screen=1920X1080"},
         [](const AppConfig& c) {
             return c.screen == PixelSize{1920, 1080};
         }},
        {{"--dpi", "440"}, [](const AppConfig& c) { return c.dpi == 440.0f; }},
        {{"--dpi=160.5"}, [](const AppConfig& c) { return c.dpi == 160.5f; }},
        {{"--language", "german"}, [](const AppConfig& c) { return c.language == "German"; }},
        {{"--language", "pt_BR.UTF-8"}, [](const AppConfig& c) { return c.language == "Portuguese"; }},
        {{"--language", "Unknown"}, [](const AppConfig& c) { return c.language == "Unknown"; }},
        {{"--region", "de"}, [](const AppConfig& c) { return c.region == "DE"; }},
        {{"--platform", "Android"},
         [](const AppConfig& c) { return c.platform == RunningPlatform::Android; }},
        {{"--platform=ios"}, [](const AppConfig& c) { return c.platform == RunningPlatform::Ios; }},
        {{"--display-ads", "failshow", "--video-ads=failinit"},
         [](const AppConfig& c) {
             return c.displayAds == DisplayAdsMode::FailShow && c.videoAds == VideoAdsMode::FailInit;
         }},
        {{"--display-ads=nofill", "--video-ads", "flaky"},
         [](const AppConfig& c) {
             return c.displayAds == DisplayAdsMode::NoFill && c.videoAds == VideoAdsMode::Flaky;
         }},
        {{"--dev-host"}, [](const AppConfig& c) { return c.devHost; }},
        {{"--seed", "4294967295"}, [](const AppConfig& c) { return c.seed == 4294967295u; }},
        {{"--seed", "0"}, [](const AppConfig& c) { return c.seed == 0u; }},
        {{"--resources", "/r", "--data-dir", "/d", "--gallery-dir", "/g"},
         [](const AppConfig& c) {
             return c.resourcesDir == "/r" && c.dataDir == "/d" && c.galleryDir == "/g";
         }},
        {{"--headless", "--script", "ui.script"},
         [](const AppConfig& c) { return c.Headless() && c.script == "ui.script"; }},
        {{"screenshot", "--out", "shot.png"},
         [](const AppConfig& c) {
             return c.Headless() && c.screenshotOut == "shot.png" && c.screenshotFrames == 10;
         }},
        {{"screenshot", "--out=a.png", "--frames", "3"},
         [](const AppConfig& c) { return c.screenshotOut == "a.png" && c.screenshotFrames == 3; }},
        {{"--banner-config", "https://a.example/banners.json"},
         [](const AppConfig& c) { return c.bannerConfig == "https://a.example/banners.json"; }},
        {{"--banner-config=HTTP://127.0.0.1:8080/b"},
         [](const AppConfig& c) { return c.bannerConfig == "HTTP://127.0.0.1:8080/b"; }},
        {{"--headless"}, [](const AppConfig& c) { return c.bannerConfig.empty(); }},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto arg : c.args) {
            joined += std::string(arg) + " ";
        }
        SCOPED_TRACE(joined);
        auto config = Parse(c.args);
        ASSERT_TRUE(config.ok()) << config.error();
        EXPECT_TRUE(c.holds(config.value()));
    }
}

TEST(DriverCommandLineTest, BadValuesAreErrorsThatNameTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message; // a part of the error
    };
    const Case cases[] = {
        {{"--screen", "10x"}, "--screen: '10x' is not a size"},
        {{"--screen", "x10"}, "--screen: 'x10' is not"},
        {{"--screen", "0x10"}, "'0x10'"},
        {{"--screen", "-5x10"}, "'-5x10'"},
        {{"--screen", "20000x10"}, "'20000x10'"},
        {{"--screen", "10x10x10"}, "'10x10x10'"},
        {{"--screen"}, "--screen needs a value"},
        {{"--dpi", "0"}, "--dpi: '0'"},
        {{"--dpi", "fast"}, "--dpi: 'fast'"},
        {{"--dpi", "inf"}, "--dpi: 'inf'"},
        {{"--language", "Klingon"}, "--language: 'Klingon'"},
        {{"--language="}, "--language: ''"},
        {{"--region", "DEU"}, "--region: 'DEU' is not a two-letter region code"},
        {{"--region", "1A"}, "--region: '1A'"},
        {{"--platform", "windows"}, "one of desktop, android, ios"},
        {{"--display-ads", "failinit"},
         "--display-ads: 'failinit' is not one of fill, nofill, flaky, failshow"},
        {{"--video-ads", "Fill"}, "--video-ads: 'Fill' is not one of fill, nofill, flaky, failinit"},
        {{"--seed", "-1"}, "--seed: '-1'"},
        {{"--seed", "4294967296"}, "--seed: '4294967296'"},
        {{"--seed", "12abc"}, "--seed: '12abc'"},
        {{"--script="}, "--script: needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"screenshot", "--out", "a.png", "screenshot"}, "unexpected argument 'screenshot'"},
        {{"screenshot"}, "screenshot needs --out FILE"},
        {{"--out", "a.png"}, "--out belongs to the screenshot command"},
        {{"screenshot", "--out", "a.png", "--script", "s"}, "cannot run together"},
        {{"screenshot", "--out", "a.png", "--frames", "0"}, "--frames: '0'"},
        {{"--banner-config", "file:///etc/passwd"},
         "--banner-config: 'file:///etc/passwd' is not an http or https"},
        {{"--banner-config", "a.example/banners.json"}, "--banner-config: 'a.example/banners.json'"},
        {{"--banner-config", "https://"}, "--banner-config: 'https://'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto config = Parse(c.args);
        ASSERT_FALSE(config.ok());
        EXPECT_NE(config.error().find(c.message), std::string::npos) << config.error();
    }
}

TEST(DriverCommandLineTest, UsageNamesEveryOption) {
    const std::string usage = CommandLine::Usage("avatar-maker");
    for (const char* option :
         {"--headless", "--script", "screenshot --out", "--resources", "--data-dir", "--gallery-dir",
          "--screen", "--dpi", "--language", "--region", "--platform", "--dev-host", "--seed",
          "--banner-config", "--help", "--display-ads", "--video-ads"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
