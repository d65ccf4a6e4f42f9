#include "editor_ui/MoveBetweenTwoPoints.h"

#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

void MoveBetweenTwoPoints::OnEnable() {
    const float now = GetEngine().Time().TimeSinceStart();
    startTime = now;
    targetTime = now + GetEngine().GetRandom().Value() * moveTime;
}

void MoveBetweenTwoPoints::Update() {
    const float now = GetEngine().Time().TimeSinceStart();
    const float duration = targetTime - startTime;
    // A leg of no length is over at once.
    const float t = duration > 0 ? (now - startTime) / duration : std::numeric_limits<float>::infinity();
    SetWorldPosition(Lerp(Point1, Point2, std::clamp(t, 0.0f, 1.0f)));
    if (t > 1) {
        std::swap(Point1, Point2);
        startTime = now;
        targetTime = now + moveTime;
    }
}

void MoveBetweenTwoPoints::SetWorldPosition(Vec3 position) {
    LayoutRect& layout = Object().Layout();
    const Vec2 world{position.x, position.y};
    // Local positions count from the parent's pivot, as the parent's WorldToLocal does. A top-level
    // rectangle has no space above it to move in; it takes the point as its local position.
    const LayoutRect* parent = layout.Parent();
    const Vec2 local = parent ? parent->WorldToLocal(world) : world;
    layout.SetLocalPosition({local.x, local.y, position.z});
}
