#include "localisation/Local.h"
#include "localisation/TextFormat.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

std::string Table(const std::string& entries) {
    return "<?xml version=\"1.0\"?><resources>" + entries + "</resources>";
}

// Text resources by path, and the paths that were asked for.
struct FakeResources {
    std::map<std::string, std::string> texts;
    std::vector<std::string> asked;

    LocalSources For(const std::string& deviceLanguage) {
        return LocalSources{[this](const std::string& path) -> std::optional<std::string> {
                                asked.push_back(path);
                                auto found = texts.find(path);
                                return found == texts.end() ? std::nullopt : std::optional(found->second);
                            },
                            deviceLanguage};
    }
};

class LocalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        resources.texts["Localization/strings-en"] = Table(R"(<string name="okbutton">OK</string>)");
    }
    void TearDown() override { Log::SetQuiet(false); }

    FakeResources resources;
    LogCapture log;
};

} // namespace

TEST_F(LocalTest, DeviceLanguageChoosesTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"Slovenian", "sv"}, {"Belarusian", "by"}, {"Ukrainian", "ua"},
        {"Swedish", "en"},   {"Chinese", "en"},    {"Vietnamese", "en"},
    };
    for (const auto& [language, code] : cases) {
        std::string path = std::string("Localization/strings-") + code;
        resources.texts[path] = Table(std::string(R"(<string name="okbutton">)") + code + "</string>");
        resources.asked.clear();
        Local local(resources.For(language));
        EXPECT_EQ(resources.asked, std::vector<std::string>{path}) << language;
        EXPECT_EQ(local.Code(), code);
        EXPECT_EQ(local.getText("okbutton"), code);
    }
}

TEST_F(LocalTest, KeysMatchInAnyLetterCase) {
    resources.texts["Localization/strings-en"] = Table(R"(<string name="okbutton">OK</string>
        <string name="SaveButton">Save</string>)");
    Local local(resources.For("English"));
    EXPECT_EQ(local.getText("OKBUTTON"), "OK");
    EXPECT_EQ(local.getText("OkButton"), "OK");
    EXPECT_EQ(local.getText("savebutton"), "Save");
    EXPECT_EQ(local.getText("SAVEBUTTON"), "Save");
    EXPECT_EQ(local.getText(Keys::okbutton), "OK");
    EXPECT_TRUE(local.HasText("SaveButton"));
    EXPECT_FALSE(local.HasText("loadbutton"));
}

TEST_F(LocalTest, EntriesAreStringElementsAnywhereBelowTheRootKeyedByTheirFirstAttribute) {
    resources.texts["Localization/strings-en"] = R"(<string name="root">not an entry</string>)";
    resources.texts["Localization/strings-de"] = R"(<?xml version="1.0" encoding="utf-8"?>
<table>
  <group><string key="Nested" name="other">deep</string></group>
  <string id="entities">Tom &amp; Jerry &lt;3 &#x263A;</string>
  <string id="lines">one
two</string>
  <string id="inner"> a <b>bold</b> word </string>
  <string id="cdata"><![CDATA[<kept>]]></string>
  <text id="ignored">not a string element</text>
</table>)";
    Local local(resources.For("German"));
    EXPECT_EQ(local.getText("nested"), "deep");
    EXPECT_FALSE(local.HasText("other"));
    EXPECT_EQ(local.getText("entities"), "Tom & Jerry <3 \u263A");
    EXPECT_EQ(local.getText("lines"), "one\ntwo");
    EXPECT_EQ(local.getText("inner"), " a bold word ");
    EXPECT_EQ(local.getText("cdata"), "<kept>");
    EXPECT_FALSE(local.HasText("ignored"));
    EXPECT_EQ(local.Table().Entries().size(), 5u);
}

TEST_F(LocalTest, MissingKeyThrowsWithTheLowerCasedKey) {
    Local local(resources.For("English"));
    try {
        (void)local.getText("NoSuchKey");
        FAIL() << "a missing key must throw";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "not found this key - nosuchkey");
    }
}

TEST_F(LocalTest, TextOrGivesTheFallbackOnlyForAMissingKeyAndLogsIt) {
    Local local(resources.For("English"));
    EXPECT_EQ(local.TextOr(Keys::okbutton, "fallback"), "OK");
    EXPECT_FALSE(log.Contains(LogLevel::Error, "not found this key"));
    EXPECT_EQ(local.TextOr(Keys::saved, "Saved"), "Saved");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not found this key - saved; \"Saved\" stands in for it"));
}

TEST_F(LocalTest, MissingOrInvalidTableFallsBackToEnglishWithAWarning) {
    const std::pair<const char*, const char*> cases[] = {
        {"French", "Localization/strings-fr: not found"},
        {"Polish", "Localization/strings-pl: Start-end tags mismatch at offset 38"},
        {"Korean", "Localization/strings-ko: no string entries"},
    };
    resources.texts["Localization/strings-pl"] = "<resources><string name=\"a\">unclosed</resources>";
    resources.texts["Localization/strings-ko"] = "<resources/>";
    for (const auto& [language, warning] : cases) {
        log.Clear();
        Local local(resources.For(language));
        EXPECT_EQ(local.Code(), "en") << language;
        EXPECT_EQ(local.getText("okbutton"), "OK");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, warning)) << language;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the \"en\" table instead"));
    }
}

TEST_F(LocalTest, WithoutAnyTableEveryKeyIsMissing) {
    resources.texts.clear();
    Local local(resources.For("Italian"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Localization/strings-it: not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization/strings-en: not found"));
    EXPECT_EQ(local.Code(), "");
    EXPECT_THROW((void)local.getText(Keys::okbutton), std::out_of_range);
}

TEST_F(LocalTest, RepeatedKeyKeepsTheFirstWithAWarning) {
    resources.texts["Localization/strings-en"] = Table(R"(<string name="okbutton">first</string>
        <string name="OKButton">second</string><string name="savebutton">Save</string>)");
    Local local(resources.For("English"));
    EXPECT_EQ(local.getText("okbutton"), "first");
    EXPECT_EQ(local.getText("savebutton"), "Save");
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Localization/strings-en: key \"okbutton\" repeated at offset"));
}

TEST_F(LocalTest, ElementWithoutAttributeIsSkippedWithAWarning) {
    resources.texts["Localization/strings-en"] =
        Table(R"(<string>no key</string><string name="a">A</string>)");
    Local local(resources.For("English"));
    EXPECT_EQ(local.Table().Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "string element without a key attribute"));
}

TEST_F(LocalTest, InitLocalReloadsTheDeviceLanguage) {
    resources.texts["Localization/strings-ru"] = Table(R"(<string name="okbutton">ОК</string>)");
    Local local(resources.For("Russian"));
    resources.texts["Localization/strings-ru"] = Table(R"(<string name="okbutton">Хорошо</string>)");
    local.initLocal();
    EXPECT_EQ(local.getText(Keys::okbutton), "Хорошо");
}

TEST_F(LocalTest, AddTextIsAFormatForTheStoreLink) {
    resources.texts["Localization/strings-en"] = Table(R"(<string name="addtext">Make yours: {0}</string>)");
    Local local(resources.For("English"));
    EXPECT_EQ(local.getText(Keys::addtext), "Make yours: {0}");
    EXPECT_EQ(TextFormat::Format(local.getText(Keys::addtext), {"https://store/x"}),
              "Make yours: https://store/x");
}

TEST_F(LocalTest, TheSingleTableIsMadeOnceFromTheGivenSources) {
    // The single table outlives the test, and so must its resources.
    static FakeResources shared;
    shared.texts["Localization/strings-de"] = Table(R"(<string name="okbutton">Gut</string>)");
    Local::UseSources(shared.For("German"));
    Local& first = Local::getInstance();
    Local& second = Local::getInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.getText("okbutton"), "Gut");
    EXPECT_EQ(shared.asked, std::vector<std::string>{"Localization/strings-de"});
}
