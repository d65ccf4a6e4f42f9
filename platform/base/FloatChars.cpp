/*
 * Parses floating-point text with std::from_chars, or in the Emscripten build with a hand-written
 * matcher followed by the C library. There MatchEnd first finds where the number ends, and
 * ParseWith converts exactly that stretch and reports the result in from_chars form.
 */
#include "platform/base/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

const char* SkipDigits(const char* at, const char* last) {
    // The cast matters because isdigit is undefined for negative char values.
    while (at != last && std::isdigit(static_cast<unsigned char>(*at))) {
        ++at;
    }
    return at;
}

bool StartsWithWord(const char* at, const char* last, const char* word, std::size_t size) {
    // The length is tested first, since the text need not be terminated and the comparison must
    // not read past last.
    return static_cast<std::size_t>(last - at) >= size && ::strncasecmp(at, word, size) == 0;
}

#ifdef __EMSCRIPTEN__
template <typename T, typename Convert>
std::from_chars_result ParseWith(const char* first, const char* last, T& value, Convert convert) {
    const char* end = FloatChars::MatchEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // The C functions need a terminated string. Copying only the match also keeps them from
    // accepting more than the general format: of "0x10" they see just "0".
    const std::string text(first, end);
    errno = 0;
    const T parsed = convert(text.c_str());
    if (errno == ERANGE) {
        // As with from_chars, value stays untouched here, but the returned pointer is already past
        // the number.
        return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}
#endif

} // namespace

const char* FloatChars::MatchEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') {
        ++at;
    }
    // The long word has to be tried before "inf", or "infinity" would end after three letters.
    if (StartsWithWord(at, last, "infinity", 8)) {
        return at + 8;
    }
    if (StartsWithWord(at, last, "inf", 3)) {
        return at + 3;
    }
    if (StartsWithWord(at, last, "nan", 3)) {
        // "nan(chars)" takes its parenthesis when it is closed.
        const char* open = at + 3;
        const char* close = open;
        if (close != last && *close == '(') {
            ++close;
            while (close != last && (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') {
                return close + 1;
            }
        }
        // An unclosed parenthesis is left unread: "nan(ab" ends after "nan".
        return open;
    }
    const char* digits = at;
    at = SkipDigits(at, last);
    // One digit on either side of the point is enough, so "5." and ".5" match, while "." and "-"
    // return first, giving back even the sign.
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = at + 1;
        at = SkipDigits(fraction, last);
        any = any || at != fraction;
    }
    if (!any) {
        return first;
    }
    // In "-1.5e3x" the match takes six characters and stops at the x; in "2e+" it ends after the
    // 2.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        const char* end = SkipDigits(exponent, last);
        if (end != exponent) {
            at = end; // an exponent without digits is not part of the number
        }
    }
    return at;
}

std::from_chars_result FloatChars::Parse(const char* first, const char* last, double& value) {
#ifdef __EMSCRIPTEN__
    return ParseWith(first, last, value, [](const char* text) { return std::strtod(text, nullptr); });
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

std::from_chars_result FloatChars::Parse(const char* first, const char* last, float& value) {
#ifdef __EMSCRIPTEN__
    return ParseWith(first, last, value, [](const char* text) { return std::strtof(text, nullptr); });
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}
