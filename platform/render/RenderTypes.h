#pragma once
// Plain value types shared by the drawing layer: colours, pixel sizes, texture handles, filtering and
// nine-slice borders. Screen and texture rectangles use Rect from platform/base/Geometry.h: pixels with the
// origin at the lower-left corner and y growing upward.

#include <cstdint>

#include "platform/base/Geometry.h"

// A colour as four floats, nominally 0..1, straight (not premultiplied) alpha.
struct DrawColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const DrawColor&, const DrawColor&) = default;
};

// A colour as the backend takes it: each component clamped to 0..1 and rounded to 0..255.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

Rgba8 ToRgba8(DrawColor color);

struct PixelSize {
    int width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What Upload returns: the caller's texture id and the texture's size. A default handle is invalid.
struct TextureHandle {
    uint64_t id = 0;
    int width = 0, height = 0;
    bool Valid() const { return width > 0 && height > 0; }
    // The whole texture as a source rectangle.
    Rect Bounds() const { return {0, 0, float(width), float(height)}; }
};

// Linear suits scaled pictures; Nearest keeps hard pixel edges. Unscaled draws look the same with both.
enum class Filter { Linear, Nearest };

// Borders of a nine-slice picture, in the picture's pixels.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
};
