#pragma once
// DeviceLanguage: the device's interface language as a language name ("English", "German",
// "Slovenian" …), the way phone engines report it. On the desktop it comes from the --language
// option or from the user's locale environment; the pure functions take those values as
// parameters so tests can pass any environment.

#include <optional>
#include <string>
#include <string_view>

// The locale environment that decides the language, each value absent when the variable is unset.
struct LocaleEnvironment {
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
};

class DeviceLanguage {
  public:
    // The name for an option value: a language name in any letter case ("german") or a locale
    // ("de", "de_DE.UTF-8"). "Unknown" when it names no known language.
    static std::string FromOption(std::string_view value);
    // The name for a POSIX locale ("pt_BR.UTF-8" → "Portuguese"); "C", "POSIX" and "" give
    // "English", a language code without a name gives "Unknown".
    static std::string FromLocale(std::string_view locale);
    // The locale that decides messages: the first set and non-empty of LC_ALL, LC_MESSAGES, LANG.
    static std::string MessagesLocale(const LocaleEnvironment& env);
    // The option value when given, else the locale environment.
    static std::string Resolve(const std::optional<std::string>& option, const LocaleEnvironment& env);

    // The ISO 639 code of a language name ("German" → "de"; the first code of a name that several
    // share); empty for "Unknown" and names it does not know.
    static std::string CodeOf(std::string_view name);

    // The process's own locale environment.
    static LocaleEnvironment ReadEnvironment();
    // Resolve with the process's environment.
    static std::string Current(const std::optional<std::string>& option);
};
