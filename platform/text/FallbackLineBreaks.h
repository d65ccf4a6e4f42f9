#pragma once
// FallbackLineBreaks: where a paragraph may break when ICU cannot be loaded. Coarser than ICU's rules
// but never a paragraph on one line: after spaces and hyphens, between CJK characters (not before
// closing punctuation, small kana or the prolonged sound mark, not after opening brackets), and
// between Thai clusters (not after a leading vowel, not before a following one).

#include <cstdint>
#include <vector>

class FallbackLineBreaks {
  public:
    // One flag per position 0 … text.size(): a break is allowed before that character.
    static std::vector<bool> Breaks(const std::vector<uint32_t>& text);
};
