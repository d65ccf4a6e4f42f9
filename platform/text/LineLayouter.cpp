#include "platform/text/LineLayouter.h"

#include "platform/text/FontFace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFitTolerance = 0.01f;
// Line metrics used when no font could be loaded at all.
constexpr float kDefaultAscent = 0.9f;
constexpr float kDefaultDescent = 0.25f;

void IncludeMetrics(const FontFace* face, float pixelSize, TextLine& line) {
    if (face == nullptr) {
        return;
    }
    line.ascent = std::max(line.ascent, face->Ascent() * pixelSize);
    line.descent = std::max(line.descent, face->Descent() * pixelSize);
}

// Reverses, from the highest level down to the lowest odd one, every stretch of pieces at that level
// or above (the reordering of the bidirectional algorithm, applied to whole runs).
void ReorderByLevels(std::vector<LineLayouter::Piece>& pieces) {
    if (pieces.empty()) {
        return;
    }
    uint8_t highest = 0, lowestOdd = 255;
    for (const auto& piece : pieces) {
        highest = std::max(highest, piece.level);
        if (piece.level & 1) {
            lowestOdd = std::min(lowestOdd, piece.level);
        }
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) {
                ++j;
            }
            std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i),
                         pieces.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
}

float AlignOffset(float space, float extent, int position) {
    // position: 0 start, 1 middle, 2 end
    return position == 0 ? 0.0f : position == 1 ? (space - extent) / 2 : space - extent;
}

int HorizontalPosition(HAlign align, bool rightToLeft) {
    switch (align) {
    case HAlign::Left:
        return 0;
    case HAlign::Center:
        return 1;
    case HAlign::Right:
        return 2;
    case HAlign::Start:
        return rightToLeft ? 2 : 0;
    }
    return 0;
}

} // namespace

TextLayout LineLayouter::Layout(const ShapedText& shaped, const TextStyle& style, TextBox box,
                                const FontFace* mainFace) {
    TextLayout layout;
    layout.pixelSize = style.pixelSize;
    const auto pixelSize = static_cast<float>(style.pixelSize);
    const float maxWidth = (style.wrap && box.width > 0) ? box.width / pixelSize : 0.0f;
    bool splitWord = false;
    for (const ShapedParagraph& paragraph : shaped.paragraphs) {
        for (const LineRange& range : LineBreaker::Wrap(paragraph, maxWidth, splitWord)) {
            TextLine line = PlaceLine(paragraph, range, pixelSize, mainFace, layout.glyphs);
            line.firstGlyph = static_cast<uint32_t>(layout.glyphs.size()) - line.glyphCount;
            layout.lines.push_back(line);
        }
    }
    Stack(layout, style, box);
    layout.fits = !splitWord && (box.width <= 0 || layout.width <= box.width + kFitTolerance) &&
                  (box.height <= 0 || layout.height <= box.height + kFitTolerance);
    return layout;
}

// The line's glyphs, left to right, with x from the line's left edge and y = 0 on the baseline.
TextLine LineLayouter::PlaceLine(const ShapedParagraph& paragraph, const LineRange& range, float pixelSize,
                                 const FontFace* mainFace, std::vector<PlacedGlyph>& glyphs) {
    TextLine line;
    line.textStart = paragraph.textOffset + range.start;
    line.textEnd = paragraph.textOffset + range.end;
    line.rightToLeft = paragraph.rightToLeft;
    IncludeMetrics(mainFace, pixelSize, line);
    float pen = 0;
    for (const Piece& piece : VisualPieces(paragraph, range.start, range.visibleEnd)) {
        IncludeMetrics(piece.run->face, pixelSize, line);
        for (uint32_t g = 0; g < piece.run->glyphCount; ++g) {
            const ShapedGlyph& shaped = paragraph.glyphs[piece.run->firstGlyph + g];
            if (shaped.cluster < piece.from || shaped.cluster >= piece.to) {
                continue;
            }
            glyphs.push_back({shaped.face, shaped.glyph, pen + shaped.xOffset * pixelSize,
                              -shaped.yOffset * pixelSize, paragraph.textOffset + shaped.cluster});
            pen += shaped.advance * pixelSize;
            ++line.glyphCount;
        }
    }
    line.width = pen;
    if (mainFace == nullptr && line.ascent == 0) {
        line.ascent = kDefaultAscent * pixelSize;
        line.descent = kDefaultDescent * pixelSize;
    }
    return line;
}

std::vector<LineLayouter::Piece> LineLayouter::VisualPieces(const ShapedParagraph& paragraph, uint32_t from,
                                                            uint32_t to) {
    std::vector<Piece> pieces;
    for (const ShapedRun& run : paragraph.runs) {
        uint32_t lo = std::max(from, run.start), hi = std::min(to, run.end);
        if (lo < hi) {
            pieces.push_back({run.level, &run, lo, hi});
        }
    }
    ReorderByLevels(pieces);
    return pieces;
}

// Puts the lines one under the other and aligns them in the box; baselines and line edges land on
// whole pixels so glyphs render crisply.
void LineLayouter::Stack(TextLayout& layout, const TextStyle& style, TextBox box) {
    float y = 0;
    std::vector<float> lineTops;
    for (const TextLine& line : layout.lines) {
        lineTops.push_back(y);
        y += (line.ascent + line.descent) * style.lineSpacing;
        layout.width = std::max(layout.width, line.width);
    }
    layout.height = y;
    layout.boxWidth = box.width > 0 ? box.width : std::ceil(layout.width);
    layout.boxHeight = box.height > 0 ? box.height : std::ceil(layout.height);
    layout.top = AlignOffset(layout.boxHeight, layout.height, static_cast<int>(style.vAlign));
    layout.left = layout.boxWidth;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        float height = (line.ascent + line.descent) * style.lineSpacing;
        float inkTop = layout.top + lineTops[i] + (height - line.ascent - line.descent) / 2;
        line.baseline = std::round(inkTop + line.ascent);
        int position = HorizontalPosition(style.hAlign, line.rightToLeft);
        line.x = std::round(AlignOffset(layout.boxWidth, line.width, position));
        layout.left = std::min(layout.left, line.x);
        for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += line.x;
            layout.glyphs[g].y += line.baseline;
        }
    }
    if (layout.lines.empty()) {
        layout.left = 0;
    }
}
