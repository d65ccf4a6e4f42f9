#include "app/AppCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AppCommandLineTest, TheProgramsOptionsStandAnywhereAndTheRestGoToTheDriver) {
    auto options =
        AppCommandLine::Parse({"screenshot", "--fonts", "/f", "--out", "a.png", "--window",
                               "--pick-picture=one.png", "--screen", "540x960", "--pick-picture", "two.jpg"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ(options->fontsDir, "/f");
    EXPECT_EQ(options->picks, (std::vector<std::string>{"one.png", "two.jpg"}));
    EXPECT_TRUE(options->windowScreenshot);
    EXPECT_EQ(options->config.screenshotOut, "a.png");
    EXPECT_EQ(options->config.screen, (PixelSize{540, 960}));
}

TEST(AppCommandLineTest, WithoutThemNothingChanges) {
    auto options = AppCommandLine::Parse({"--headless", "--script", "ui.script"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_FALSE(options->fontsDir || options->windowScreenshot || !options->picks.empty());
    EXPECT_EQ(options->config.script, "ui.script");
}

TEST(AppCommandLineTest, BadUsesAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--fonts"}, "--fonts needs a value"},
        {{"--fonts="}, "--fonts: needs a non-empty value"},
        {{"--pick-picture"}, "--pick-picture needs a value"},
        {{"--window=yes"}, "--window takes no value"},
        {{"--window"}, "--window belongs to the screenshot command"},
        {{"--headless", "--script", "s", "--window"}, "--window belongs to the screenshot command"},
        {{"screenshot", "--out", "a.png", "--window", "--headless"},
         "--window and --headless cannot run together"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--headless", "--seed", "3", "--showcase"}, "without one the run would never end"},
        // The driver's own errors come through as they are.
        {{"--fonts", "/f", "--screen", "10x"}, "--screen: '10x' is not"},
        {{"screenshot", "--window"}, "screenshot needs --out FILE"},
    };
    for (const Case& c : cases) {
        auto options = AppCommandLine::Parse(c.args);
        ASSERT_FALSE(options.ok()) << c.error;
        EXPECT_NE(options.error().find(c.error), std::string::npos) << options.error();
    }
}

TEST(AppCommandLineTest, HelpListsTheProgramsOptionsAmongTheDrivers) {
    auto options = AppCommandLine::Parse({"--help", "--window"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_TRUE(options->config.showHelp);
    const std::string usage = AppCommandLine::Usage("avatar-maker");
    const auto fonts = usage.find("--fonts DIR");
    const auto pick = usage.find("--pick-picture FILE");
    const auto window = usage.find("--window");
    const auto help = usage.find("--help");
    ASSERT_NE(fonts, std::string::npos);
    ASSERT_NE(pick, std::string::npos);
    ASSERT_NE(window, std::string::npos);
    EXPECT_LT(usage.find("--seed N"), fonts);
    EXPECT_LT(window, help);
}

} // namespace

TEST(AppCommandLineTest, HelpListsTheEditorsKeysAndTheExportsNewOptions) {
    const std::string usage = AppCommandLine::Usage("avatar-maker");
    for (const char* text : {"Ctrl+Z undo", "Ctrl+Shift+Z or Ctrl+Y redo", "Tab / Shift+Tab", "Ctrl+S",
                             "Ctrl+O", "Ctrl+E export", "--keep TITLES", "--transparent"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}
