// The shipped tables: every one parses cleanly, holds every key code and labels ask for, in the
// English table's order, and nothing the English table lacks.

#include "localisation/Keys.h"
#include "localisation/LabelKeys.h"
#include "localisation/LanguageTable.h"
#include "localisation/TextFormat.h"
#include "localisation/TextTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path TABLES = std::filesystem::path(AM_SOURCE_DIR) / "content" / "Localization";

TextTable ReadTable(std::string_view code) {
    std::string name = "strings-" + std::string(code) + ".xml";
    std::ifstream file(TABLES / name, std::ios::binary);
    EXPECT_TRUE(file) << name << " is missing";
    std::ostringstream text;
    text << file.rdbuf();
    Result<TextTable> table = TextTable::Parse(text.str(), name);
    EXPECT_TRUE(table.ok()) << (table.ok() ? "" : table.error());
    return table.ok() ? std::move(table).value() : TextTable();
}

std::vector<std::string> KeyOrder(const TextTable& table) {
    std::vector<std::string> keys;
    for (const TextEntry& entry : table.Entries()) {
        keys.push_back(entry.key);
    }
    return keys;
}

// Texts are shown as they stand, and some are followed by a blank and more text: no blank at either end.
bool Trimmed(const std::string& text) {
    const std::string_view blanks = " \t\r\n";
    return !text.empty() && blanks.find(text.front()) == std::string_view::npos &&
           blanks.find(text.back()) == std::string_view::npos;
}

class TablesTest : public ::testing::TestWithParam<std::string_view> {};

} // namespace

TEST(TablesTest, EnglishHoldsEveryKeyAndLabelKey) {
    TextTable english = ReadTable("en");
    for (std::string_view key : KEY_NAMES) {
        EXPECT_NE(english.Find(key), nullptr) << key;
    }
    for (std::string_view key : LABEL_KEYS) {
        EXPECT_NE(english.Find(key), nullptr) << key;
    }
}

TEST(TablesTest, ExactlyOneTablePerCode) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TABLES)) {
        files.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (std::string_view code : LanguageTable::Codes()) {
        expected.insert("strings-" + std::string(code) + ".xml");
    }
    EXPECT_EQ(files, expected);
}

TEST_P(TablesTest, HasTheEnglishKeysInTheirOrderAndUsableTexts) {
    TextTable table = ReadTable(GetParam());
    EXPECT_EQ(table.Warnings(), std::vector<std::string>{});
    EXPECT_EQ(KeyOrder(table), KeyOrder(ReadTable("en")));
    for (const TextEntry& entry : table.Entries()) {
        EXPECT_TRUE(Trimmed(entry.text)) << entry.key << ": \"" << entry.text << "\"";
    }
    const std::string* addtext = table.Find("addtext");
    ASSERT_NE(addtext, nullptr);
    std::string shared = TextFormat::Format(*addtext, {"LINK"});
    EXPECT_EQ(shared.find("LINK"), shared.rfind("LINK")) << "the link appears once";
    EXPECT_NE(shared.find("LINK"), std::string::npos) << *addtext;
    EXPECT_EQ(shared.find_first_of("{}"), std::string::npos) << *addtext;
    // The failure messages name their reason through one placeholder.
    for (std::string_view key :
         {"autosavefailed", "autosaveunreadable", "slotsavefailed", "slotloadfailed", "picturedropfailed"}) {
        const std::string* text = table.Find(key);
        ASSERT_NE(text, nullptr) << key;
        std::string filled = TextFormat::Format(*text, {"REASON"});
        EXPECT_EQ(filled.find("REASON"), filled.rfind("REASON")) << key << ": " << *text;
        EXPECT_NE(filled.find("REASON"), std::string::npos) << key << ": " << *text;
        EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << key << ": " << *text;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCode, TablesTest, ::testing::ValuesIn(LanguageTable::Codes()),
                         [](const auto& info) { return std::string(info.param); });
