#pragma once
// DeviceRect: a whole-pixel rectangle as backends count it, origin at the top-left corner, y growing
// downward. The conversion from Rect (lower-left origin, y up) snaps each edge to the nearest pixel
// boundary, so rectangles that share an edge share it exactly after snapping.

#include "platform/base/Geometry.h"

struct DeviceRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
    bool Empty() const { return width <= 0 || height <= 0; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// Snaps rect's edges (halves round up) and flips it into a surface of the given height.
DeviceRect ToDeviceRect(const Rect& rect, int surfaceHeight);
// The common part; an empty rectangle (zero size) when they do not overlap.
DeviceRect Intersect(const DeviceRect& a, const DeviceRect& b);
// The smallest rectangle holding both; an empty one adds nothing.
DeviceRect BoundingBox(const DeviceRect& a, const DeviceRect& b);
