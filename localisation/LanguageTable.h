#pragma once
// LanguageTable: the device's interface language (a name such as "German") to the code of the
// text table resource. The codes are resource names, not always the standard language codes.

#include <array>
#include <string>
#include <string_view>

class LanguageTable {
  public:
    // The table code for a device language; "en" for every language without a table of its own.
    static std::string CodeFor(std::string_view deviceLanguage);
    // Every code that has a table, "en" first.
    static const std::array<std::string_view, 23>& Codes();
    // The BCP 47 tag of a table's language ("ja", "be" for "by", "uk" for "ua", "sl" for "sv"), the
    // hint text layout picks faces and shaping rules by; empty for a code that has no table.
    static std::string LanguageTag(std::string_view code);
    // Whether the table's language is written from right to left (Arabic), so that the interface's
    // layout runs from the right too.
    static bool IsRightToLeft(std::string_view code);
};
