#pragma once
// LineLayouter: turns a shaped text into a TextLayout at one pixel size: wraps each paragraph to the
// box width, orders each line's runs for display (right-to-left runs reversed by their bidi levels),
// stacks the lines and aligns the block inside the box.

#include "platform/text/LineBreaker.h"
#include "platform/text/ShapedText.h"
#include "platform/text/TextLayout.h"

class FontFace;

class LineLayouter {
  public:
    // `mainFace` sets the smallest line height (null when there are no fonts at all).
    static TextLayout Layout(const ShapedText& shaped, const TextStyle& style, TextBox box,
                             const FontFace* mainFace);

    // A run, or the part of it that lies on one line.
    struct Piece {
        uint8_t level;
        const ShapedRun* run;
        uint32_t from, to;
    };

  private:
    static TextLine PlaceLine(const ShapedParagraph& paragraph, const LineRange& range, float pixelSize,
                              const FontFace* mainFace, std::vector<PlacedGlyph>& glyphs);
    static std::vector<Piece> VisualPieces(const ShapedParagraph& paragraph, uint32_t from, uint32_t to);
    static void Stack(TextLayout& layout, const TextStyle& style, TextBox box);
};
