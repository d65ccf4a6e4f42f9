#include "platform/ui/ScrollView.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/UiGeometry.h"

#include <algorithm>

namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}

float Max(const Rect& r, int axis) {
    return axis == 0 ? r.xMax() : r.yMax();
}

float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

} // namespace

ScrollView::ScrollView(const ScrollView& other)
    : Component(other), PointerHandler(other), contentValue(other.contentValue),
      viewportValue(other.viewportValue), axisEnabled{other.axisEnabled[0], other.axisEnabled[1]},
      movement(other.movement), elasticityValue(other.elasticityValue), inertiaValue(other.inertiaValue),
      decelerationValue(other.decelerationValue), sensitivityValue(other.sensitivityValue) {}

LayoutRect* ScrollView::content() const {
    return contentValue && !contentValue->IsDestroyed() ? &contentValue->Layout() : nullptr;
}

LayoutRect* ScrollView::viewport() const {
    if (viewportValue && !viewportValue->IsDestroyed()) {
        return &viewportValue->Layout();
    }
    return &Object().Layout();
}

void ScrollView::SetAxes(bool horizontal, bool vertical) {
    axisEnabled[0] = horizontal;
    axisEnabled[1] = vertical;
}

ScrollView::Bounds ScrollView::ComputeBounds() const {
    LayoutRect* contentLayout = content();
    if (!contentLayout || !contentLayout->Parent()) {
        return {};
    }
    const LayoutRect& space = *contentLayout->Parent();
    const Rect viewWorld = viewport()->WorldRect();
    const Vec2 a = space.WorldToLocal(viewWorld.min()), b = space.WorldToLocal(viewWorld.max());
    Bounds bounds;
    bounds.view = UiGeometry::Normalised({a.x, a.y, b.x - a.x, b.y - a.y});
    const Rect own = contentLayout->RectInParent();
    const Vec2 pivot = contentLayout->pivot();
    float x0 = own.x, x1 = own.xMax(), y0 = own.y, y1 = own.yMax();
    ScrollPhysics::ExtendToView(x0, x1, bounds.view.width, pivot.x);
    ScrollPhysics::ExtendToView(y0, y1, bounds.view.height, pivot.y);
    bounds.content = {x0, y0, x1 - x0, y1 - y0};
    bounds.valid = true;
    return bounds;
}

Vec2 ScrollView::Offset(const Bounds& bounds, Vec2 delta) const {
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axisEnabled[axis]) {
            const float d = Axis(delta, axis);
            Axis(offset, axis) =
                ScrollPhysics::OffsetIntoRange(Min(bounds.content, axis) + d, Max(bounds.content, axis) + d,
                                               Min(bounds.view, axis), Max(bounds.view, axis));
        }
    }
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    const Bounds b = ComputeBounds();
    if (!b.valid) {
        return {0, 1};
    }
    return {ScrollPhysics::Normalized(b.content.x, b.content.xMax(), b.view.x, b.view.xMax(), 0),
            ScrollPhysics::Normalized(b.content.y, b.content.yMax(), b.view.y, b.view.yMax(), 1)};
}

void ScrollView::SetNormalizedPosition(Vec2 normalized) {
    const Bounds b = ComputeBounds();
    if (!b.valid) {
        return;
    }
    Vec2 position = content()->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Size(b.content, axis) - Size(b.view, axis);
        if (hidden > 0) {
            const float wantedMin = Min(b.view, axis) - Axis(normalized, axis) * hidden;
            Axis(position, axis) += wantedMin - Min(b.content, axis);
            Axis(velocityValue, axis) = 0;
        }
    }
    SetContentPosition(position);
}

void ScrollView::AddValueChangedListener(std::function<void(Vec2)> listener) {
    listeners.push_back(std::move(listener));
}

Vec2 ScrollView::PointerInContentSpace(Vec2 screen) const {
    return content()->Parent()->WorldToLocal(screen);
}

void ScrollView::SetContentPosition(Vec2 position) {
    LayoutRect* layout = content();
    if (layout && !(layout->anchoredPosition() == position)) {
        layout->SetAnchoredPosition(position);
    }
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent&) {
    // A finger on a gliding list stops it.
    StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    if (draggingValue || !ComputeBounds().valid) {
        return;
    }
    draggingValue = true;
    dragPointer = event.pointerId;
    dragStartPointer = PointerInContentSpace(event.position);
    dragStartContent = content()->anchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!draggingValue || event.pointerId != dragPointer) {
        return;
    }
    const Bounds b = ComputeBounds();
    if (!b.valid) {
        return;
    }
    const Vec2 pointer = PointerInContentSpace(event.position);
    const Vec2 current = content()->anchoredPosition();
    Vec2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
        if (axisEnabled[axis]) {
            Axis(position, axis) =
                Axis(dragStartContent, axis) + Axis(pointer, axis) - Axis(dragStartPointer, axis);
        }
    }
    const Vec2 offset = Offset(b, position - current);
    for (int axis = 0; axis < 2; ++axis) {
        const float o = Axis(offset, axis);
        Axis(position, axis) += o;
        if (movement == ScrollMovement::Elastic && o != 0) {
            Axis(position, axis) -= ScrollPhysics::RubberBand(o, Size(b.view, axis));
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (event.pointerId == dragPointer) {
        draggingValue = false;
        dragPointer = -1;
    }
}

void ScrollView::OnScroll(const PointerEvent& event) {
    const Bounds b = ComputeBounds();
    if (!b.valid) {
        return;
    }
    // The wheel turned up (away from the user) brings the start of the list into view.
    Vec2 delta;
    if (axisEnabled[1]) {
        delta.y = -event.wheel.y * sensitivityValue;
    }
    if (axisEnabled[0]) {
        const bool onlyHorizontal = !axisEnabled[1] && event.wheel.x == 0;
        const float towardsStart = startsAtRightValue ? -1.0f : 1.0f;
        delta.x = onlyHorizontal ? towardsStart * event.wheel.y * sensitivityValue
                                 : -event.wheel.x * sensitivityValue;
    }
    // The wheel stops at the ends rather than bouncing.
    const Vec2 position = content()->anchoredPosition() + delta + Offset(b, delta);
    StopMovement();
    SetContentPosition(position);
}

void ScrollView::OnEnable() {
    if (content()) {
        previousPosition = content()->anchoredPosition();
        notified = Current();
    }
}

void ScrollView::OnDisable() {
    draggingValue = false;
    dragPointer = -1;
    StopMovement();
}

void ScrollView::LateUpdate() {
    const Bounds b = ComputeBounds();
    if (!b.valid) {
        return;
    }
    const float dt = GetEngine().Time().DeltaTime();
    if (dt > 0) {
        if (draggingValue) {
            TrackDragVelocity(dt);
        } else {
            Glide(b, dt);
        }
    }
    previousPosition = content()->anchoredPosition();
    NotifyIfChanged();
}

void ScrollView::TrackDragVelocity(float dt) {
    if (!inertiaValue) {
        StopMovement();
        return;
    }
    // The speed of the last frames, smoothed so one jerky frame does not decide the glide.
    const Vec2 measured = (content()->anchoredPosition() - previousPosition) * (1 / dt);
    const float blend = std::min(1.0f, dt * 10);
    velocityValue = velocityValue + (measured - velocityValue) * blend;
}

void ScrollView::Glide(const Bounds& bounds, float dt) {
    const Vec2 offset = Offset(bounds, {});
    if (offset == Vec2{} && velocityValue == Vec2{}) {
        return;
    }
    const Vec2 current = content()->anchoredPosition();
    Vec2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = Axis(position, axis);
        float& v = Axis(velocityValue, axis);
        const float o = Axis(offset, axis);
        if (!axisEnabled[axis]) {
            v = 0;
        } else if (movement == ScrollMovement::Elastic && o != 0) {
            if (elasticityValue > 0) {
                ScrollPhysics::SpringStep(p, v, p + o, elasticityValue, dt);
            } else {
                p += o;
                v = 0;
            }
        } else if (inertiaValue) {
            v = ScrollPhysics::Decelerate(v, decelerationValue, dt);
            p += v * dt;
        } else {
            v = 0;
        }
    }
    if (movement == ScrollMovement::Clamped) {
        const Vec2 back = Offset(bounds, position - current);
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(back, axis) != 0) {
                Axis(position, axis) += Axis(back, axis);
                Axis(velocityValue, axis) = 0;
            }
        }
    }
    SetContentPosition(position);
}

ScrollView::Snapshot ScrollView::Current() const {
    return {content()->anchoredPosition(), content()->Size(), viewport()->Size()};
}

void ScrollView::NotifyIfChanged() {
    const Snapshot now = Current();
    if (now == notified) {
        return;
    }
    notified = now;
    const Vec2 normalized = normalizedPosition();
    // A listener may add or remove listeners: call the ones there were.
    const std::vector<std::function<void(Vec2)>> calls = listeners;
    for (const auto& call : calls) {
        call(normalized);
    }
}

void ScrollView::RemapReferences(const CloneMap& map) {
    map.Remap(contentValue);
    map.Remap(viewportValue);
}
