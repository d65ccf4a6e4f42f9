/*
 * Turns a locale or a typed language name into one of the names in a fixed table. Resolve picks
 * the source: a non-empty option goes through FromOption, otherwise MessagesLocale picks a locale
 * string for FromLocale. FromOption itself falls back to FromLocale when the value is no table
 * name. ReadEnvironment is the step that touches the process; the lookups depend on their
 * arguments alone.
 */
#include "platform/system/DeviceLanguage.h"

#include <cstdlib>
#include <utility>

namespace {

// ISO 639 language codes to the language names phone engines report; other languages are "Unknown". Codes of
// one language (Norwegian's three, the Serbo-Croatian group, old Hebrew and Indonesian codes) share a name.
constexpr std::pair<std::string_view, std::string_view> CODE_NAMES[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},        {"hi", "Hindi"},         {"hr", "SerboCroatian"},
    {"hu", "Hungarian"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"is", "Icelandic"},
    {"it", "Italian"},       {"iw", "Hebrew"},        {"ja", "Japanese"},      {"ko", "Korean"},
    {"lt", "Lithuanian"},    {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"},
};

constexpr std::string_view UNKNOWN = "Unknown";
constexpr std::string_view ENGLISH = "English";

// Folds ASCII letters only, so the result does not depend on the C locale in force; bytes of UTF-8
// sequences pass through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// "de_DE.UTF-8@euro" → "de": the language is what comes before territory, codeset and modifier.
std::string LanguagePart(std::string_view locale) {
    // With no separator, find_first_of gives npos and substr keeps the whole text, so "de" stays
    // "de".
    std::size_t end = locale.find_first_of("_-.@");
    return LowerAscii(locale.substr(0, end));
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Copied at once, because a later change to the environment may invalidate the pointer from
    // getenv. A variable set to nothing gives an empty string, not nullopt.
    return std::string(value);
}

} // namespace

std::string DeviceLanguage::FromOption(std::string_view value) {
    for (const auto& [code, name] : CODE_NAMES) {
        if (EqualsIgnoringCase(value, name)) {
            return std::string(name);
        }
    }
    // These two names have no table row; as locales they would end up "Unknown".
    if (EqualsIgnoringCase(value, "ChineseSimplified") || EqualsIgnoringCase(value, "ChineseTraditional")) {
        return "Chinese";
    }
    return FromLocale(value);
}

std::string DeviceLanguage::FromLocale(std::string_view locale) {
    std::string language = LanguagePart(locale);
    // Compared after lowercasing and cutting, so "C.UTF-8" arrives here as "c" and gives English.
    if (language.empty() || language == "c" || language == "posix") {
        return std::string(ENGLISH);
    }
    for (const auto& [code, name] : CODE_NAMES) {
        if (language == code) {
            return std::string(name);
        }
    }
    return std::string(UNKNOWN);
}

// Table order decides for shared names: "Norwegian" gives "nb", "Hebrew" gives "he" and
// "SerboCroatian" gives "bs". Putting a row ahead of these changes the answer.
std::string DeviceLanguage::CodeOf(std::string_view name) {
    for (const auto& [code, known] : CODE_NAMES) {
        if (EqualsIgnoringCase(name, known)) {
            return std::string(code);
        }
    }
    return "";
}

std::string DeviceLanguage::MessagesLocale(const LocaleEnvironment& env) {
    // The list order is the precedence. A variable that is set but empty is skipped, so an empty
    // LC_ALL lets LANG=de_DE decide.
    for (const std::optional<std::string>* value : {&env.lcAll, &env.lcMessages, &env.lang}) {
        if (value->has_value() && !(*value)->empty()) {
            return **value;
        }
    }
    return "";
}

std::string DeviceLanguage::Resolve(const std::optional<std::string>& option, const LocaleEnvironment& env) {
    // An empty option counts as not given; passed on to FromOption it would yield English without
    // a look at the environment.
    if (option.has_value() && !option->empty()) {
        return FromOption(*option);
    }
    return FromLocale(MessagesLocale(env));
}

LocaleEnvironment DeviceLanguage::ReadEnvironment() {
    return LocaleEnvironment{Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string DeviceLanguage::Current(const std::optional<std::string>& option) {
    return Resolve(option, ReadEnvironment());
}
