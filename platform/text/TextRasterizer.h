#pragma once
// TextRasterizer: draws a TextLayout into an 8-bit coverage TextBitmap the size of the layout's box,
// from anti-aliased FreeType glyphs kept in a GlyphCache. One rasterizer serves the layouts of one
// FontLibrary (glyphs are cached by that library's face ids).

#include "platform/text/GlyphCache.h"
#include "platform/text/TextBitmap.h"
#include "platform/text/TextLayout.h"

class TextRasterizer {
  public:
    explicit TextRasterizer(size_t glyphCapacity = 4096) : glyphs(glyphCapacity) {}

    TextBitmap Render(const TextLayout& layout);
    // Same, reusing `out`'s storage (no allocation once it is big enough).
    void RenderInto(const TextLayout& layout, TextBitmap& out);

    // Glyph images rendered so far (glyph cache misses).
    uint64_t GlyphRenderCount() const { return glyphs.RenderCount(); }

  private:
    void Draw(const GlyphImage& image, int originX, int originY, TextBitmap& out) const;

    GlyphCache glyphs;
};
