#pragma once
// The shaped form of a text, independent of the pixel size: per paragraph the glyphs of each run in
// font-em units, and per character the advance offsets and flags that line breaking needs.

#include <cstdint>
#include <vector>

class FontFace;

struct ShapedGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0; // first character of the glyph's cluster, in the paragraph
    float advance = 0;    // in ems
    float xOffset = 0;
    float yOffset = 0; // upward
};

struct ShapedRun {
    uint32_t start = 0; // character range in the paragraph
    uint32_t end = 0;
    uint8_t level = 0;
    const FontFace* face = nullptr;
    uint32_t firstGlyph = 0; // the run's glyphs, left to right on screen
    uint32_t glyphCount = 0;
};

enum CharFlags : uint8_t {
    kClusterStart = 1, // a cluster starts here: lines may only break at such characters
    kBreakBefore = 2,  // a line may break before this character
    kSpace = 4,        // a space that disappears at the end of a line
};

struct ShapedParagraph {
    uint32_t textOffset = 0;
    uint32_t length = 0;
    bool rightToLeft = false;
    std::vector<ShapedRun> runs; // in logical order
    std::vector<ShapedGlyph> glyphs;
    std::vector<float> offsets; // length + 1 entries: advance of the characters before each one, in ems
    std::vector<uint8_t> flags; // CharFlags per character

    float Width(uint32_t from, uint32_t to) const { return offsets[to] - offsets[from]; }
};

struct ShapedText {
    std::vector<ShapedParagraph> paragraphs;
};
