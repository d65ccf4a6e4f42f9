#pragma once
// GlyphCache: rendered glyph images by face, glyph, pixel size and quarter-pixel horizontal phase, so
// each glyph is rasterised once. Bounded: when full it starts over (glyph sets of a few screens are
// far below the bound).

#include "platform/text/FontFace.h"

#include <cstdint>
#include <unordered_map>

class GlyphCache {
  public:
    static constexpr int kSubpixelSteps = 4;

    explicit GlyphCache(size_t capacity = 4096) : capacity(capacity < 1 ? 1 : capacity) {}

    // The image stays valid until the next call.
    const GlyphImage& Get(const FontFace& face, uint32_t glyph, int pixelSize, int subpixelStep);

    uint64_t RenderCount() const { return renderCount; }
    size_t Size() const { return images.size(); }
    void Clear() { images.clear(); }

  private:
    size_t capacity;
    std::unordered_map<uint64_t, GlyphImage> images;
    uint64_t renderCount = 0;
};
