#pragma once
// InvariantNumber: number texts that read and write the same on every device, whatever its locale:
// a full stop as decimal separator and no digit grouping. Floats are written with the fewest digits
// that read back as the very same 32-bit float, in the general notation: fixed for decimal exponents
// from -5 (exclusive) to 9 (exclusive) and otherwise a mantissa with an "E", a sign and at least two
// exponent digits ("1", "0.5", "0.0001", "1E-05", "1.5E+09", "-0").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class InvariantNumber {
  public:
    static std::string FormatFloat(float value);
    // A decimal float with optional surrounding white space and sign; "NaN" and "Infinity" in any case.
    // None for anything else (a comma, digit groups, trailing text).
    static std::optional<float> ParseFloat(std::string_view text);
    // A decimal 32-bit integer with optional surrounding white space and sign; none when out of range.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
    // The text without leading and trailing spaces, tabs, line feeds, carriage returns and form feeds.
    static std::string_view Trim(std::string_view text);
};
