#pragma once
// UiGeometry: rectangle arithmetic of the widget layer. A canvas maps its units to screen pixels, so the
// world rectangle of anything under a canvas is a screen rectangle (pixels, lower-left origin, y up);
// these helpers keep such rectangles normalised (no negative sizes) and intersect them.

#include "platform/base/Geometry.h"
#include "platform/scene/LayoutRect.h"

#include <algorithm>

struct UiGeometry {
    // The same area with a non-negative width and height (a mirrored scale flips the sides).
    static Rect Normalised(Rect r) {
        if (r.width < 0) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }

    // The common part; a zero-sized rectangle when they do not overlap.
    static Rect Intersection(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 <= x0 || y1 <= y0) {
            return {x0, y0, 0, 0};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static bool IsEmpty(const Rect& r) { return !(r.width > 0) || !(r.height > 0); }
    static bool Overlaps(const Rect& a, const Rect& b) { return !IsEmpty(Intersection(a, b)); }

    // The rectangle of a layout in screen pixels (its world rectangle, normalised).
    static Rect ScreenRect(const LayoutRect& layout) { return Normalised(layout.WorldRect()); }
};
