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

    // Left-to-right data (a path, a link, a number) wrapped in Unicode's left-to-right isolate
    // (U+2066 ... U+2069), so that joined into a right-to-left text it keeps its own order ("/a/b-c"
    // stays "/a/b-c" in Arabic) and leaves the text around it as it was.
    static std::string IsolateLeftToRight(std::string_view data);
};
