// The engine's command line: the option table (flags, values after a space or '=', one command word
// anywhere) and the engine's own options.

#include "platform/driver/EngineOptions.h"
#include "platform/driver/OptionTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Result<EngineConfig> Parse(std::vector<std::string_view> args) {
    EngineConfig config;
    OptionTable table;
    EngineOptions::AddTo(table, config);
    AM_TRY(table.Parse(args));
    return config;
}

TEST(DriverCommandLineTest, NoArgumentsMeansTheWindowWithDefaults) {
    auto config = Parse({});
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_FALSE(config->headless || config->showHelp);
    EXPECT_FALSE(config->script || config->screen || config->dpi || config->seed || config->language);
    EXPECT_EQ(config->platform, RunningPlatform::Desktop);
}

TEST(DriverCommandLineTest, GoodValuesAreRead) {
    struct Case {
        std::vector<std::string_view> args;
        std::function<bool(const EngineConfig&)> holds;
    };
    const Case cases[] = {
        {{"--headless"}, [](const EngineConfig& c) { return c.headless && !c.script; }},
        {{"--help"}, [](const EngineConfig& c) { return c.showHelp; }},
        {{"-h"}, [](const EngineConfig& c) { return c.showHelp; }},
        {{"--screen", "1080x1920"},
         [](const EngineConfig& c) {
             return c.screen == PixelSize{1080, 1920};
         }},
        {{"--screen=1920X1080"},
         [](const EngineConfig& c) {
             return c.screen == PixelSize{1920, 1080};
         }},
        {{"--dpi", "440"}, [](const EngineConfig& c) { return c.dpi == 440.0f; }},
        {{"--dpi=160.5"}, [](const EngineConfig& c) { return c.dpi == 160.5f; }},
        {{"--language", "german"}, [](const EngineConfig& c) { return c.language == "German"; }},
        {{"--language", "pt_BR.UTF-8"}, [](const EngineConfig& c) { return c.language == "Portuguese"; }},
        {{"--language", "Unknown"}, [](const EngineConfig& c) { return c.language == "Unknown"; }},
        {{"--region", "de"}, [](const EngineConfig& c) { return c.region == "DE"; }},
        {{"--platform", "Android"},
         [](const EngineConfig& c) { return c.platform == RunningPlatform::Android; }},
        {{"--platform=ios"}, [](const EngineConfig& c) { return c.platform == RunningPlatform::Ios; }},
        {{"--seed", "4294967295"}, [](const EngineConfig& c) { return c.seed == 4294967295u; }},
        {{"--seed", "0"}, [](const EngineConfig& c) { return c.seed == 0u; }},
        {{"--resources", "/r", "--data-dir", "/d"},
         [](const EngineConfig& c) { return c.resourcesDir == "/r" && c.dataDir == "/d"; }},
        // A value that looks like an option is still the option's value.
        {{"--data-dir", "--headless"}, [](const EngineConfig& c) { return c.dataDir == "--headless"; }},
        {{"--headless", "--script", "ui.script"},
         [](const EngineConfig& c) { return c.headless && c.script == "ui.script"; }},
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
        {{"--seed", "-1"}, "--seed: '-1'"},
        {{"--seed", "4294967296"}, "--seed: '4294967296'"},
        {{"--seed", "12abc"}, "--seed: '12abc'"},
        {{"--script="}, "--script: needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"play"}, "unexpected argument 'play'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto config = Parse(c.args);
        ASSERT_FALSE(config.ok());
        EXPECT_NE(config.error().find(c.message), std::string::npos) << config.error();
    }
}

// The table knows no command of its own: a program names its words, and one of them may stand
// anywhere, once.
TEST(DriverCommandLineTest, OneCommandWordOfTheProgramsStandsAnywhere) {
    bool flag = false;
    OptionTable table;
    table.AddFlag("--flag", [&flag] { flag = true; });
    table.AddCommand("run");
    table.AddCommand("walk");
    EXPECT_EQ(*table.Parse({"--flag", "walk"}), "walk");
    EXPECT_TRUE(flag);
    EXPECT_EQ(*table.Parse({}), "");
    EXPECT_EQ(table.Parse({"run", "walk"}).error(), "unexpected argument 'walk'");
    EXPECT_EQ(table.Parse({"run", "run"}).error(), "unexpected argument 'run'");
    EXPECT_EQ(OptionTable().Parse({"run"}).error(), "unexpected argument 'run'");
    EXPECT_EQ(table.Parse({"--flag=1"}).error(), "--flag takes no value");
}

TEST(DriverCommandLineTest, TheEngineNamesOnlyItsOwnOptions) {
    EngineConfig config;
    OptionTable table;
    EngineOptions::AddTo(table, config);
    const std::vector<std::string_view> expected = {"--help",     "--headless", "--script", "--resources",
                                                    "--data-dir", "--screen",   "--dpi",    "--language",
                                                    "--region",   "--platform", "--seed"};
    EXPECT_EQ(table.Names(), expected);
}

} // namespace
