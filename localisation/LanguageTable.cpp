#include "localisation/LanguageTable.h"

#include <iterator>
#include <utility>

namespace {

// Slovenian has "sv", Belarusian "by" and Ukrainian "ua": those are the names the tables were
// published under. Swedish has no table, so it is not "sv".
constexpr std::pair<std::string_view, std::string_view> LANGUAGE_CODES[] = {
    {"Arabic", "ar"},     {"Belarusian", "by"}, {"Bulgarian", "bg"}, {"Czech", "cs"},  {"Dutch", "nl"},
    {"Finnish", "fi"},    {"French", "fr"},     {"German", "de"},    {"Greek", "el"},  {"Hungarian", "hu"},
    {"Thai", "th"},       {"Italian", "it"},    {"Japanese", "ja"},  {"Korean", "ko"}, {"Polish", "pl"},
    {"Portuguese", "pt"}, {"Romanian", "ro"},   {"Russian", "ru"},   {"Slovak", "sk"}, {"Slovenian", "sv"},
    {"Spanish", "es"},    {"Ukrainian", "ua"},
};

constexpr std::string_view DEFAULT_CODE = "en";
static_assert(std::size(LANGUAGE_CODES) + 1 == 23, "every table code, \"en\" included, is listed in Codes()");

constexpr std::array<std::string_view, 23> AllCodes() {
    std::array<std::string_view, 23> all{DEFAULT_CODE};
    for (std::size_t i = 0; i < std::size(LANGUAGE_CODES); ++i) {
        all[i + 1] = LANGUAGE_CODES[i].second;
    }
    return all;
}

constexpr std::array<std::string_view, 23> ALL_CODES = AllCodes();

// The table codes that are not the language's standard tag.
constexpr std::pair<std::string_view, std::string_view> NONSTANDARD_CODES[] = {
    {"by", "be"},
    {"ua", "uk"},
    {"sv", "sl"},
};

} // namespace

std::string LanguageTable::CodeFor(std::string_view deviceLanguage) {
    for (const auto& [language, code] : LANGUAGE_CODES) {
        if (language == deviceLanguage) {
            return std::string(code);
        }
    }
    return std::string(DEFAULT_CODE);
}

const std::array<std::string_view, 23>& LanguageTable::Codes() {
    return ALL_CODES;
}

bool LanguageTable::IsRightToLeft(std::string_view code) {
    return code == "ar";
}

std::string LanguageTable::LanguageTag(std::string_view code) {
    for (const auto& [tableCode, tag] : NONSTANDARD_CODES) {
        if (tableCode == code) {
            return std::string(tag);
        }
    }
    for (std::string_view known : ALL_CODES) {
        if (known == code) {
            return std::string(code);
        }
    }
    return {};
}
