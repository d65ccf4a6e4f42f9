#pragma once
// UiColor: the colour arithmetic widgets share: tints multiply, fades interpolate, and the renderer takes
// DrawColor.

#include "platform/base/RgbaColor.h"
#include "platform/render/RenderTypes.h"

struct UiColor {
    static RgbaColor Multiply(RgbaColor a, RgbaColor b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }
    static RgbaColor Scale(RgbaColor c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    // t = 0 gives a, t = 1 gives b.
    static RgbaColor Lerp(RgbaColor a, RgbaColor b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static DrawColor ToDraw(RgbaColor c) { return {c.r, c.g, c.b, c.a}; }
};
