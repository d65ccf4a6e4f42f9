#include "platform/system/DeviceLanguage.h"

#include <gtest/gtest.h>

TEST(DeviceLanguageTest, LocaleGivesTheLanguageName) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"},
        {"pt_BR", "Portuguese"},
        {"zh_CN.GB18030", "Chinese"},
        {"zh_TW", "Chinese"},
        {"sl_SI.UTF-8", "Slovenian"},
        {"sv_SE", "Swedish"},
        {"be_BY.UTF-8", "Belarusian"},
        {"uk_UA", "Ukrainian"},
        {"ru", "Russian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"nb_NO", "Norwegian"},
        {"EL_gr", "Greek"},
        {"en_GB.UTF-8", "English"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"tlh_XX", "Unknown"},
        {"xx", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(DeviceLanguage::FromLocale(locale), name) << locale;
    }
}

TEST(DeviceLanguageTest, OptionTakesANameInAnyCaseOrALocale) {
    EXPECT_EQ(DeviceLanguage::FromOption("slovenian"), "Slovenian");
    EXPECT_EQ(DeviceLanguage::FromOption("UKRAINIAN"), "Ukrainian");
    EXPECT_EQ(DeviceLanguage::FromOption("ChineseTraditional"), "Chinese");
    EXPECT_EQ(DeviceLanguage::FromOption("fr_CA"), "French");
    EXPECT_EQ(DeviceLanguage::FromOption("Klingon"), "Unknown");
}

TEST(DeviceLanguageTest, LcAllThenLcMessagesThenLangDecide) {
    EXPECT_EQ(DeviceLanguage::Resolve(std::nullopt, {"it_IT", "de_DE", "fr_FR"}), "Italian");
    EXPECT_EQ(DeviceLanguage::Resolve(std::nullopt, {std::nullopt, "de_DE", "fr_FR"}), "German");
    EXPECT_EQ(DeviceLanguage::Resolve(std::nullopt, {"", "", "fr_FR"}), "French") << "empty counts as unset";
    EXPECT_EQ(DeviceLanguage::Resolve(std::nullopt, {"C", std::nullopt, "ja_JP"}), "English");
    EXPECT_EQ(DeviceLanguage::Resolve(std::nullopt, {}), "English");
}

TEST(DeviceLanguageTest, OptionWinsOverTheEnvironmentUnlessEmpty) {
    LocaleEnvironment env{std::nullopt, std::nullopt, "de_DE.UTF-8"};
    EXPECT_EQ(DeviceLanguage::Resolve(std::string("Korean"), env), "Korean");
    EXPECT_EQ(DeviceLanguage::Resolve(std::string(""), env), "German");
}

TEST(DeviceLanguageTest, NameGivesItsLanguageCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"German", "de"}, {"slovenian", "sl"}, {"Swedish", "sv"}, {"Norwegian", "nb"},
        {"Hebrew", "he"}, {"Ukrainian", "uk"}, {"Unknown", ""},   {"Klingon", ""},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(DeviceLanguage::CodeOf(name), code) << name;
    }
}
