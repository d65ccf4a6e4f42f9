#pragma once
// ScreenMapping: how window coordinates (points, top-left origin, as the window system reports the
// mouse) map onto screen pixels (lower-left origin, y up) on high-density displays.

struct ScreenMapping {
    float pixelsPerPointX = 1, pixelsPerPointY = 1;
    int pixelWidth = 0, pixelHeight = 0;
};
