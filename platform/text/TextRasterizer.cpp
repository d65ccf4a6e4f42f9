#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

TextBitmap TextRasterizer::Render(const TextLayout& layout) {
    TextBitmap bitmap;
    RenderInto(layout, bitmap);
    return bitmap;
}

void TextRasterizer::RenderInto(const TextLayout& layout, TextBitmap& out) {
    out.width = std::max(0, static_cast<int>(std::ceil(layout.boxWidth)));
    out.height = std::max(0, static_cast<int>(std::ceil(layout.boxHeight)));
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.face == nullptr) {
            continue;
        }
        // Whole pixels plus a quarter-pixel phase, so advances keep their fractions.
        float steps = std::round(glyph.x * GlyphCache::kSubpixelSteps);
        int whole = static_cast<int>(std::floor(steps / GlyphCache::kSubpixelSteps));
        int phase = static_cast<int>(steps) - whole * GlyphCache::kSubpixelSteps;
        const GlyphImage& image = glyphs.Get(*glyph.face, glyph.glyph, layout.pixelSize, phase);
        Draw(image, whole, static_cast<int>(std::lround(glyph.y)), out);
    }
}

// Coverage adds like alpha compositing of one colour, so overlapping strokes (joined Arabic letters)
// stay smooth instead of darkening or clipping.
void TextRasterizer::Draw(const GlyphImage& image, int originX, int originY, TextBitmap& out) const {
    int left = originX + image.left;
    int top = originY - image.top;
    int x0 = std::max(0, -left), x1 = std::min(image.width, out.width - left);
    int y0 = std::max(0, -top), y1 = std::min(image.height, out.height - top);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* source = image.alpha.data() + static_cast<size_t>(y) * image.width;
        uint8_t* target = out.alpha.data() + static_cast<size_t>(top + y) * out.width + left;
        for (int x = x0; x < x1; ++x) {
            int s = source[x], d = target[x];
            target[x] = static_cast<uint8_t>(d + ((255 - d) * s + 127) / 255);
        }
    }
}
