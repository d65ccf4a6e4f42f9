#pragma once
// FloatChars: std::from_chars for float and double, in the general format, for every build. The
// browser build's C++ library has no floating from_chars; there the same text is matched by hand
// (a minus sign, digits with a fraction and an exponent, or inf and nan) and converted by the C
// library's strtod/strtof, which round correctly and read no locale in that build. Elsewhere it is
// std::from_chars itself.

#include <charconv>

class FloatChars {
  public:
    static std::from_chars_result Parse(const char* first, const char* last, double& value);
    static std::from_chars_result Parse(const char* first, const char* last, float& value);

    // Where the general format's number starting at `first` ends; `first` when none starts there.
    static const char* MatchEnd(const char* first, const char* last);
};
