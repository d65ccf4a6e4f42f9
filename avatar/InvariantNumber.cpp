#include "avatar/InvariantNumber.h"

#include "platform/base/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Fixed notation while the number of digits before the decimal point (the scale, the decimal
// exponent plus one) lies in kLowestFixedScale..kFixedDigits: 0.0001 is fixed, 0.00001 is 1E-05, and
// 123456790 is fixed, 1E+09 is not.
constexpr int kLowestFixedScale = -3;
constexpr int kFixedDigits = 9;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The shortest round-trip digits of a finite float and its decimal exponent (value = d.ddd × 10^exp).
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Digits ShortestDigits(float value) {
    char buffer[48];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    Digits result;
    if (!text.empty() && text.front() == '-') {
        result.negative = true;
        text.remove_prefix(1);
    }
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            result.digits.push_back(c);
        }
    }
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
    while (result.digits.size() > 1 && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    return result;
}

std::string ExponentNotation(const Digits& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += "." + d.digits.substr(1);
    }
    int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) {
        text += '0';
    }
    return text + std::to_string(magnitude);
}

std::string FixedNotation(const Digits& d) {
    int scale = d.exponent + 1; // digits before the decimal point
    int count = static_cast<int>(d.digits.size());
    if (scale <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-scale), '0') + d.digits;
    }
    if (scale >= count) {
        return d.digits + std::string(static_cast<std::size_t>(scale - count), '0');
    }
    return d.digits.substr(0, static_cast<std::size_t>(scale)) + "." +
           d.digits.substr(static_cast<std::size_t>(scale));
}

} // namespace

std::string InvariantNumber::FormatFloat(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    Digits d = ShortestDigits(value);
    int scale = d.exponent + 1;
    bool fixed = value == 0 || (scale >= kLowestFixedScale && scale <= kFixedDigits);
    std::string body = value == 0 ? "0" : fixed ? FixedNotation(d) : ExponentNotation(d);
    return d.negative ? "-" + body : body;
}

std::string_view InvariantNumber::Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<float> InvariantNumber::ParseFloat(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" stay refused.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    float value = 0;
    auto [end, error] = FloatChars::Parse(text.data(), text.data() + text.size(), value);
    bool whole = end == text.data() + text.size();
    if (error == std::errc::result_out_of_range && whole) {
        // Beyond the float range: as far as a double reaches, it rounds to infinity or zero.
        double wide = 0;
        auto [wideEnd, wideError] = FloatChars::Parse(text.data(), text.data() + text.size(), wide);
        if (wideError != std::errc() || wideEnd != end) {
            return std::nullopt;
        }
        value = static_cast<float>(wide);
    } else if (error != std::errc() || !whole) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> InvariantNumber::ParseInt32(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
