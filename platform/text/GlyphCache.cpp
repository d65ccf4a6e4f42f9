#include "platform/text/GlyphCache.h"

namespace {

// face id (16 bits) | pixel size (14) | subpixel step (2) | glyph (32)
uint64_t Key(int faceId, uint32_t glyph, int pixelSize, int subpixelStep) {
    return (static_cast<uint64_t>(faceId & 0xFFFF) << 48) |
           (static_cast<uint64_t>(pixelSize & 0x3FFF) << 34) |
           (static_cast<uint64_t>(subpixelStep & 3) << 32) | glyph;
}

} // namespace

const GlyphImage& GlyphCache::Get(const FontFace& face, uint32_t glyph, int pixelSize, int subpixelStep) {
    uint64_t key = Key(face.Id(), glyph, pixelSize, subpixelStep);
    if (auto it = images.find(key); it != images.end()) {
        return it->second;
    }
    if (images.size() >= capacity) {
        images.clear();
    }
    ++renderCount;
    GlyphImage& image = images[key];
    face.RenderGlyph(glyph, pixelSize, static_cast<float>(subpixelStep) / kSubpixelSteps, image);
    return image;
}
