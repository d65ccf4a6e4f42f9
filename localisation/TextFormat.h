#pragma once
// TextFormat: fills the numbered placeholders of a text ("Make yours: {0}") the way translators
// write them. "{{" and "}}" stand for single braces; anything else is copied as it is, so a
// stray brace in a translation shows up in the text rather than losing it.

#include <initializer_list>
#include <string>
#include <string_view>

class TextFormat {
  public:
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
};
