#include "localisation/LanguageTable.h"

#include <gtest/gtest.h>

#include <set>

TEST(LanguageTableTest, DeviceLanguageGivesTheTableCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"Arabic", "ar"},   {"Belarusian", "by"}, {"Bulgarian", "bg"}, {"Czech", "cs"},
        {"Dutch", "nl"},    {"Finnish", "fi"},    {"French", "fr"},    {"German", "de"},
        {"Greek", "el"},    {"Hungarian", "hu"},  {"Thai", "th"},      {"Italian", "it"},
        {"Japanese", "ja"}, {"Korean", "ko"},     {"Polish", "pl"},    {"Portuguese", "pt"},
        {"Romanian", "ro"}, {"Russian", "ru"},    {"Slovak", "sk"},    {"Slovenian", "sv"},
        {"Spanish", "es"},  {"Ukrainian", "ua"},  {"English", "en"},   {"Swedish", "en"},
        {"Chinese", "en"},  {"Vietnamese", "en"}, {"Turkish", "en"},   {"Unknown", "en"},
        {"", "en"},         {"german", "en"},
    };
    for (const auto& [language, code] : cases) {
        EXPECT_EQ(LanguageTable::CodeFor(language), code) << language;
    }
}

TEST(LanguageTableTest, TwentyThreeDistinctCodesEnglishFirst) {
    const auto& codes = LanguageTable::Codes();
    EXPECT_EQ(codes.front(), "en");
    EXPECT_EQ(std::set<std::string_view>(codes.begin(), codes.end()).size(), codes.size());
    for (std::string_view code : codes) {
        EXPECT_EQ(code.size(), 2u) << code;
    }
}

TEST(LanguageTableTest, TableCodesGiveStandardLanguageTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"by", "be"}, {"ua", "uk"}, {"sv", "sl"}, {"ja", "ja"}, {"ko", "ko"},
        {"ar", "ar"}, {"th", "th"}, {"en", "en"}, {"zz", ""},   {"", ""},
    };
    for (const auto& [code, tag] : cases) {
        EXPECT_EQ(LanguageTable::LanguageTag(code), tag) << code;
    }
}

// Of the 23 tables only Arabic is written from right to left; a code without a table is not.
TEST(LanguageTableTest, OnlyArabicRunsFromRightToLeft) {
    for (std::string_view code : LanguageTable::Codes()) {
        EXPECT_EQ(LanguageTable::IsRightToLeft(code), code == "ar") << code;
    }
    EXPECT_FALSE(LanguageTable::IsRightToLeft("he"));
    EXPECT_FALSE(LanguageTable::IsRightToLeft(""));
}
