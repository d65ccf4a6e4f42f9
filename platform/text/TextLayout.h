#pragma once
// The plain data of text layout: how a text is asked for (TextStyle, TextBox) and what comes back
// (TextLayout: lines of positioned glyphs inside the box, ready to rasterise).
//
// Coordinates are pixels from the box's top-left corner with y growing DOWN (as bitmaps are drawn);
// a glyph's (x, y) is its origin on the baseline.

#include "platform/text/FontStyle.h"

#include <cstdint>
#include <string>
#include <vector>

class FontFace;

enum class TextDirection {
    Auto,
    LeftToRight,
    RightToLeft
};                                                // Auto: from each paragraph's first strong letter
enum class HAlign { Left, Center, Right, Start }; // Start: left or right by the paragraph's direction
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 16; // the em size in pixels
    FontWeight weight = FontWeight::Regular;
    TextDirection direction = TextDirection::Auto;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;         // wrap lines to the box width (when the box has one)
    float lineSpacing = 1.0f; // multiplies the fonts' line height
    std::string language;     // BCP 47 tag such as "ja", "ko", "ar"; empty when unknown
};

// The area the text is laid out in; a zero (or negative) side is unbounded.
struct TextBox {
    float width = 0;
    float height = 0;
};

struct PlacedGlyph {
    const FontFace* face = nullptr;
    uint32_t glyph = 0;   // glyph index in `face` (0 is the face's "missing" glyph)
    float x = 0;          // origin, from the box's left edge
    float y = 0;          // baseline, from the box's top edge
    uint32_t cluster = 0; // code point index, in the whole text, of the first character this glyph shows
};

struct TextLine {
    float x = 0;        // left edge of the line's ink advance box
    float baseline = 0; // from the box's top edge
    float width = 0;    // advance width without trailing spaces
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline (positive)
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0; // glyphs of the line, left to right on screen
    uint32_t textStart = 0;  // code point range of the text the line shows
    uint32_t textEnd = 0;
    bool rightToLeft = false; // the paragraph's base direction
};

struct TextLayout {
    int pixelSize = 0;
    float boxWidth = 0; // the box, or the block's extent along an unbounded side
    float boxHeight = 0;
    float left = 0; // the block of lines inside the box
    float top = 0;
    float width = 0;
    float height = 0;
    bool fits = true; // false when a word had to be split or the lines overflow the box height
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
};
