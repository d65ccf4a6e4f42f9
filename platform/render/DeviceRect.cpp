#include "platform/render/DeviceRect.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any surface, yet small enough that sums of two edges stay inside int.
constexpr float kEdgeLimit = 1 << 24;

int SnapEdge(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::floor(v + 0.5f), -kEdgeLimit, kEdgeLimit));
}

} // namespace

DeviceRect ToDeviceRect(const Rect& rect, int surfaceHeight) {
    const int left = SnapEdge(rect.x);
    const int right = SnapEdge(rect.x + rect.width);
    const int bottom = SnapEdge(rect.y);
    const int top = SnapEdge(rect.y + rect.height);
    return {left, surfaceHeight - top, std::max(0, right - left), std::max(0, top - bottom)};
}

DeviceRect Intersect(const DeviceRect& a, const DeviceRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) {
        return {left, top, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

DeviceRect BoundingBox(const DeviceRect& a, const DeviceRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}
