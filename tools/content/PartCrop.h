#pragma once
// PartCrop: where a part picture is cut out of the 1024 × 1024 avatar frame. The app places part
// pictures as squares whose right and top edges lie given distances inside the frame, so the cut is
// the smallest square around the visible pixels that stays inside the frame.

#include "tools/content/Raster.h"

#include <optional>

struct PartSquare {
    int x = 0; // left column in the frame
    int y = 0; // top row in the frame
    int side = 0;

    int FromRight(int frame) const { return frame - (x + side); }
    int FromTop() const { return y; }
};

class PartCrop {
  public:
    // The smallest box holding every pixel with non-zero alpha; none for a fully clear picture.
    static std::optional<PixelBox> VisibleBounds(const Raster& raster);
    // The smallest square holding `box`, centred on it and moved as little as needed to stay inside
    // a frame × frame picture. The box must lie inside the frame.
    static PartSquare SquareAround(const PixelBox& box, int frame);
};
