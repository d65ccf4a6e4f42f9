#include "platform/text/FallbackLineBreaks.h"

#include <algorithm>
#include <array>

namespace {

bool IsBreakingSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

// Ideographs, kana, CJK punctuation and full-width forms: text written without spaces, where a line
// may break between any two characters.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x31FF) || (c >= 0x3200 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

template <std::size_t N> bool IsOneOf(uint32_t c, const std::array<uint32_t, N>& set) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Characters a line must not start with: closing punctuation, Japanese small kana, the prolonged
// sound and iteration marks.
bool NoBreakBefore(uint32_t c) {
    static constexpr std::array<uint32_t, 75> closing = {
        ')',    ']',    '}',    ',',    '.',    ':',    ';',    '!',    '?',    '%',    0x2019,
        0x201D, 0x2025, 0x2026, 0x203C, 0x2047, 0x2048, 0x2049, 0x3001, 0x3002, 0x3005, 0x3009,
        0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301E, 0x301F, 0x303B,
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095,
        0x3096, 0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3,
        0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF09,
        0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF70};
    return IsOneOf(c, closing) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFE50 && c <= 0xFE57) ||
           (c >= 0xFF60 && c <= 0xFF64) || c == 0xFF9E || c == 0xFF9F;
}

// Characters a line must not end with: opening brackets and quotes.
bool NoBreakAfter(uint32_t c) {
    static constexpr std::array<uint32_t, 21> opening = {
        '(',    '[',    '{',    0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014,
        0x3016, 0x3018, 0x301A, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62, 0x00AB};
    return IsOneOf(c, opening);
}

bool IsThai(uint32_t c) {
    return c >= 0x0E01 && c <= 0x0E5B;
}

// เ แ โ ใ ไ are written before the consonant they follow in speech: they start its cluster.
bool IsThaiLeadingVowel(uint32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

// Vowels and marks that end the cluster before them: sara a, aa, am, lakkhangyao, mai yamok,
// paiyannoi, and every combining vowel and tone mark.
bool IsThaiFollowing(uint32_t c) {
    return c == 0x0E2F || c == 0x0E30 || c == 0x0E31 || (c >= 0x0E32 && c <= 0x0E3A) || c == 0x0E45 ||
           (c >= 0x0E46 && c <= 0x0E4E);
}

bool IsDigit(uint32_t c) {
    return c >= '0' && c <= '9';
}

bool MayBreakBetween(uint32_t before, uint32_t c) {
    if (IsBreakingSpace(c) || NoBreakBefore(c)) {
        return false;
    }
    if (IsBreakingSpace(before)) {
        return true;
    }
    if (NoBreakAfter(before)) {
        return false;
    }
    if (before == '-' || before == 0x2010) {
        return !IsDigit(c);
    }
    if (IsCjk(before) || IsCjk(c)) {
        return true;
    }
    return IsThai(before) && IsThai(c) && !IsThaiLeadingVowel(before) && !IsThaiFollowing(c);
}

} // namespace

std::vector<bool> FallbackLineBreaks::Breaks(const std::vector<uint32_t>& text) {
    std::vector<bool> breaks(text.size() + 1, false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        breaks[i] = MayBreakBetween(text[i - 1], text[i]);
    }
    breaks[text.size()] = !text.empty();
    return breaks;
}
