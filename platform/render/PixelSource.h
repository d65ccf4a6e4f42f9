#pragma once
// PixelSource: a view of pixels the caller owns, handed to RenderDevice::Upload (and to the window
// icon). PixelImage: pixels read back from the screen. Both are plain data; the helpers check a source
// and copy it into the one layout the backends take (RGBA, 4 bytes a pixel, top row first).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/pictures/OverwriteAllocator.h"

struct PixelSource {
    uint64_t id = 0;      // the caller's texture id; the device caches one texture per id
    uint32_t version = 0; // a new version re-uploads; the same version reuses the cached texture
    int width = 0, height = 0;
    // 4: RGBA, 3: RGB (opaque), 1: 8-bit coverage drawn as white with that alpha (glyphs), so a tint
    // gives the text its colour.
    int bytesPerPixel = 4;
    const uint8_t* rows = nullptr;
    int stride = 0;              // bytes from one row to the next
    bool bottomRowFirst = false; // the engine's pixel arrays run bottom row up
};

// RGBA pixels, 4 bytes each, rows packed, bottom row first (as ReadPixels reports the screen).
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // x from the left, y from the bottom.
    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// The largest width or height a source may have.
constexpr int kMaxTextureSide = 16384;

// An error naming what is wrong with the source (sizes, pixel size, stride, missing rows).
Status CheckPixelSource(const PixelSource& source);
// Fills out with the source as RGBA top row first; the source must pass CheckPixelSource.
void CopyToRgbaTopRowFirst(const PixelSource& source, OverwriteBytes& out);
// The same into rows `pitch` bytes apart (at least a row's 4 * width).
void CopyToRgbaTopRowFirst(const PixelSource& source, uint8_t* rows, size_t pitch);
