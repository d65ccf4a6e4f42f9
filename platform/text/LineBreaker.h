#pragma once
// LineBreaker: where a paragraph may break, by ICU's line rules (after spaces and hyphens, between
// Chinese characters, between Japanese phrases, between Thai words found in ICU's dictionary), and
// the greedy wrapping of a shaped paragraph to a width. A word wider than the whole line is split
// between clusters, never inside one. Inside a directional isolate (joined data such as a path)
// lines break only after a slash or a space.

#include "platform/text/ShapedText.h"

#include <cstdint>
#include <vector>

struct LineRange {
    uint32_t start = 0;      // first character in the paragraph
    uint32_t end = 0;        // past the last character, trailing spaces included
    uint32_t visibleEnd = 0; // past the last character that is not a trailing space
};

class LineBreaker {
  public:
    // Adds kBreakBefore and kSpace to `flags` (which already hold kClusterStart) for `text`.
    static void MarkBreaks(const std::vector<uint32_t>& text, std::vector<uint8_t>& flags);

    // Lines of at most `maxWidth` ems (no limit when <= 0). `splitWord` tells whether a word had to
    // be split to fit. A paragraph always gives at least one line.
    static std::vector<LineRange> Wrap(const ShapedParagraph& paragraph, float maxWidth, bool& splitWord);
};
