/*
 * Feeds argument lists to AppCommandLine::Parse and checks either the values it returns or a part
 * of its error text, and looks for set phrases in the Usage text. The first tests deal mainly with
 * the options kept beside the driver's configuration, the later ones with the values inside
 * config. Most cases stand in tables, so a new option usually needs one row among the accepted
 * values and one among the errors.
 */
#include "app/AppCommandLine.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

// Both spellings of a value are mixed here, joined by an equals sign and as the next argument. The
// repeated --pick-picture must add to the list in command-line order, not replace the earlier
// pick, while --out and --screen must still reach the driver's config from between the program's
// own options.
TEST(AppCommandLineTest, TheProgramsOptionsStandAnywhereAndTheRestGoToTheDriver) {
    auto options =
        AppCommandLine::Parse({"screenshot", "--fonts", "/f", "--out", "a.png", "--window",
                               "--pick-picture=one.png", "--screen", "540x960", "--pick-picture", "two.jpg"});
    // ASSERT leaves the test here on a parse error, before the lines below read through a result
    // that holds no options.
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
    // One check for three defaults: it fails as soon as a fonts directory, the window flag or a
    // pick appears without being asked for.
    EXPECT_FALSE(options->fontsDir || options->windowScreenshot || !options->picks.empty());
    EXPECT_EQ(options->config.script, "ui.script");
}

TEST(AppCommandLineTest, BadUsesAreErrorsNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    // A missing value and an empty one are different errors: --fonts as the last argument has
    // none, while --fonts= has one of zero length. The --window rows cover a value it does not
    // take, its use without the screenshot command and its clash with --headless.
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
        // The expected text may stand anywhere in the error, so wording around it can change
        // without breaking the row.
        EXPECT_NE(options.error().find(c.error), std::string::npos) << options.error();
    }
}

TEST(AppCommandLineTest, HelpListsTheProgramsOptionsAmongTheDrivers) {
    // --window without the screenshot command is an error in the table above; beside --help the
    // same flag must parse, so that asking for help still works on an otherwise wrong line.
    auto options = AppCommandLine::Parse({"--help", "--window"});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_TRUE(options->config.showHelp);
    const std::string usage = AppCommandLine::Usage("avatar-maker");
    const auto fonts = usage.find("--fonts DIR");
    const auto pick = usage.find("--pick-picture FILE");
    const auto window = usage.find("--window");
    const auto help = usage.find("--help");
    // npos is the largest value of its type, so a missing --fonts would pass the "seed before
    // fonts" comparison below; presence is therefore settled first.
    ASSERT_NE(fonts, std::string::npos);
    ASSERT_NE(pick, std::string::npos);
    ASSERT_NE(window, std::string::npos);
    EXPECT_LT(usage.find("--seed N"), fonts);
    EXPECT_LT(window, help);
}

} // namespace

TEST(AppCommandLineTest, TheAppsOwnValuesAreRead) {
    struct Case {
        std::vector<std::string_view> args;
        // Rows look at different fields, so each carries its own predicate instead of an expected
        // value.
        std::function<bool(const AppConfig&)> holds;
    };
    // The arguments are views of string literals, which outlive the table; a row made from a
    // temporary std::string would leave its view dangling.
    const Case cases[] = {
        {{}, [](const AppConfig& c) { return !c.Headless() && !c.devHost && c.bannerConfig.empty(); }},
        {{"--display-ads", "failshow", "--video-ads=failinit"},
         [](const AppConfig& c) {
             // The two kinds of ads accept different words: failshow belongs to display ads and
             // failinit to video ads. The error table below checks that --display-ads refuses
             // failinit.
             return c.displayAds == DisplayAdsMode::FailShow && c.videoAds == VideoAdsMode::FailInit;
         }},
        {{"--display-ads=nofill", "--video-ads", "flaky"},
         [](const AppConfig& c) {
             return c.displayAds == DisplayAdsMode::NoFill && c.videoAds == VideoAdsMode::Flaky;
         }},
        {{"--dev-host"}, [](const AppConfig& c) { return c.devHost; }},
        {{"--gallery-dir", "/g"}, [](const AppConfig& c) { return c.galleryDir == "/g"; }},
        {{"screenshot", "--out", "shot.png"},
         [](const AppConfig& c) {
             // The screenshot command counts as headless without the --headless flag, and 10
             // frames is the value when --frames is absent.
             return c.Headless() && c.screenshotOut == "shot.png" && c.screenshotFrames == 10;
         }},
        {{"screenshot", "--out=a.png", "--frames", "3"},
         [](const AppConfig& c) { return c.screenshotOut == "a.png" && c.screenshotFrames == 3; }},
        {{"--banner-config", "https://a.example/banners.json"},
         [](const AppConfig& c) { return c.bannerConfig == "https://a.example/banners.json"; }},
        {{"--banner-config=HTTP://127.0.0.1:8080/b"},
         [](const AppConfig& c) { return c.bannerConfig == "HTTP://127.0.0.1:8080/b"; }},
        {{}, [](const AppConfig& c) { return !c.openLink && !c.linkPage; }},
        {{"--link-page", "http://127.0.0.1:8080/app/index.html?x=1"},
         [](const AppConfig& c) { return c.linkPage == "http://127.0.0.1:8080/app/index.html?x=1"; }},
        {{"--link-page=HTTPS://avatars.example/", "--open", "https://a.example/#avatar=1.eJ"},
         [](const AppConfig& c) {
             // The scheme is accepted in capitals and the address is kept as typed. The link to
             // open keeps its fragment, whereas --link-page refuses one in the error table below.
             return c.linkPage == "HTTPS://avatars.example/" &&
                    c.openLink == "https://a.example/#avatar=1.eJ";
         }},
        {{"monkey", "--seconds", "5", "--fault", "five-parts", "--seed", "2"},
         [](const AppConfig& c) {
             return c.monkey && c.monkeySeconds == 5 && c.monkeyFault == "five-parts" && c.seed == 2u;
         }},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto arg : c.args) {
            joined += std::string(arg) + " ";
        }
        // A failed predicate reports only false, so the trace adds the row's arguments to the
        // message.
        SCOPED_TRACE(joined);
        auto options = AppCommandLine::Parse(c.args);
        ASSERT_TRUE(options.ok()) << options.error();
        EXPECT_TRUE(c.holds(options->config));
    }
}

TEST(AppCommandLineTest, BadAppValuesAreErrorsThatNameTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message; // a part of the error
    };
    const Case cases[] = {
        {{"--display-ads", "failinit"},
         "--display-ads: 'failinit' is not one of fill, nofill, flaky, failshow"},
        {{"--video-ads", "Fill"}, "--video-ads: 'Fill' is not one of fill, nofill, flaky, failinit"},
        {{"screenshot", "--out", "a.png", "screenshot"}, "unexpected argument 'screenshot'"},
        {{"screenshot"}, "screenshot needs --out FILE"},
        {{"--out", "a.png"}, "--out belongs to the screenshot command"},
        {{"screenshot", "--out", "a.png", "--script", "s"}, "cannot run together"},
        {{"screenshot", "--out", "a.png", "--frames", "0"}, "--frames: '0'"},
        {{"--banner-config", "file:///etc/passwd"},
         "--banner-config: 'file:///etc/passwd' is not an http or https"},
        {{"--banner-config", "a.example/banners.json"}, "--banner-config: 'a.example/banners.json'"},
        {{"--banner-config", "https://"}, "--banner-config: 'https://'"},
        {{"--link-page", "ftp://a.example/"}, "--link-page: 'ftp://a.example/' is not an http or https"},
        {{"--link-page", "https://a.example/#avatar=1."}, "without a fragment (#)"},
        {{"--link-page", ""}, "--link-page: ''"},
        {{"monkey", "--seconds", "0"}, "--seconds: '0' is not a number of seconds from 1 to 86400"},
        {{"--headless", "--seconds", "5"}, "--seconds, --replay and --fault belong to the monkey command"},
        {{"monkey", "--fault", "six-parts"}, "--fault: 'six-parts' is not five-parts"},
        {{"monkey", "--out", "a.png"}, "monkey: --out and --script belong to other commands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto options = AppCommandLine::Parse(c.args);
        // ASSERT ends the whole test at the first row that parses, leaving later rows unchecked; a
        // wrong message on the next line only records a failure and goes on.
        ASSERT_FALSE(options.ok());
        EXPECT_NE(options.error().find(c.message), std::string::npos) << options.error();
    }
}

TEST(AppCommandLineTest, HelpNamesEveryOptionAndCommand) {
    const std::string usage = AppCommandLine::Usage("avatar-maker");
    for (const std::string& option : AppCommandLine::OptionNames()) {
        // The two spaces before and the one after make the name match as a whole entry: a longer
        // option that starts with the same letters does not count. The usage text must keep that
        // spacing around every name in OptionNames.
        EXPECT_NE(usage.find("  " + option + " "), std::string::npos) << option;
    }
    // Each command is sought with what follows it, so a passing mention of the word elsewhere in
    // the help is not enough.
    for (const char* command : {"screenshot --out", "export --out", "monkey ["}) {
        EXPECT_NE(usage.find(command), std::string::npos) << command;
    }
}

TEST(AppCommandLineTest, HelpListsTheEditorsKeysAndTheExportsNewOptions) {
    const std::string usage = AppCommandLine::Usage("avatar-maker");
    // These phrases are matched letter for letter, so rewording a key's description in the help
    // means changing it here too.
    for (const char* text : {"Ctrl+Z undo", "Ctrl+Shift+Z or Ctrl+Y redo", "Tab / Shift+Tab", "Ctrl+S",
                             "Ctrl+O", "Ctrl+E export", "--keep TITLES", "--transparent"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}
