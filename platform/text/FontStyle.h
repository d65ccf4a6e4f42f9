#pragma once
// The two choices that pick a font face: the weight of the text and the family of faces that covers
// a writing system (one family for Latin, Cyrillic and Greek, one each for Arabic, Thai and CJK).

enum class FontWeight { Regular, Bold };

enum class FontScript {
    Main, // Latin, Cyrillic, Greek and everything without a face of its own
    Arabic,
    Thai,
    Japanese, // Han, Hiragana, Katakana (also serves Chinese)
    Korean,   // Hangul, and Han in Korean text
};

inline constexpr int kFontScriptCount = 5;
inline constexpr int kFontWeightCount = 2;
