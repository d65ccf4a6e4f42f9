#include "tools/content/PartCrop.h"

#include <algorithm>
#include <cassert>

std::optional<PixelBox> PartCrop::VisibleBounds(const Raster& raster) {
    int left = raster.Width(), right = -1, top = raster.Height(), bottom = -1;
    for (int y = 0; y < raster.Height(); ++y) {
        const uint32_t* row = raster.Row(y);
        for (int x = 0; x < raster.Width(); ++x) {
            if (row[x] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

PartSquare PartCrop::SquareAround(const PixelBox& box, int frame) {
    assert(box.x >= 0 && box.y >= 0 && box.x + box.width <= frame && box.y + box.height <= frame &&
           "SquareAround needs a box inside the frame");
    int side = std::max(box.width, box.height);
    auto place = [&](int start, int length) {
        int centred = start - (side - length) / 2;
        return std::clamp(centred, 0, frame - side);
    };
    return PartSquare{place(box.x, box.width), place(box.y, box.height), side};
}
