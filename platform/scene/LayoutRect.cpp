/*
 * Turns anchors, pivot and offsets into rectangles and back. The getters compute from the stored
 * values on each call, so there is no cached result to refresh after a setter. ParentRect feeds
 * Size and localPosition, which in turn feed the rectangles, while world values climb the parent
 * links to the root, so those links must stay valid and free of cycles.
 */
#include "platform/scene/LayoutRect.h"

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vec2 OneMinus(Vec2 v) {
    return {1 - v.x, 1 - v.y};
}

// A zero scale collapses the rectangle; points map to its pivot rather than to infinity.
float Unscale(float v, float scale) {
    return scale == 0 ? 0 : v / scale;
}

} // namespace

Vec2 LayoutRect::offsetMin() const {
    return anchoredPositionValue - sizeDeltaValue.Scale(pivotValue);
}

Vec2 LayoutRect::offsetMax() const {
    return anchoredPositionValue + sizeDeltaValue.Scale(OneMinus(pivotValue));
}

Vec3 LayoutRect::localPosition() const {
    Rect parentRect = ParentRect();
    Vec2 parentSize{parentRect.width, parentRect.height};
    Vec2 anchorPoint = Lerp(anchorMinValue, anchorMaxValue, pivotValue);
    Vec2 p = parentRect.min() + parentSize.Scale(anchorPoint) + anchoredPositionValue;
    return {p.x, p.y, localZ};
}

void LayoutRect::SetPivot(Vec2 v) {
    // The rectangle's edges depend only on the anchors and offsets, so keeping offsetMin keeps it in place.
    Vec2 keptMin = offsetMin();
    pivotValue = v;
    anchoredPositionValue = keptMin + sizeDeltaValue.Scale(pivotValue);
}

void LayoutRect::SetOffsetMin(Vec2 v) {
    // The edge's shift comes off the size, and the pivot takes the share that leaves offsetMax
    // alone. With pivot 0.5, sizeDelta 100 and position 0, moving the edge from -50 to -30 gives
    // sizeDelta 80 and position 10, so the far edge stays at 10 + 40 = 50.
    Vec2 offset = v - offsetMin();
    sizeDeltaValue = sizeDeltaValue - offset;
    anchoredPositionValue = anchoredPositionValue + offset.Scale(OneMinus(pivotValue));
}

void LayoutRect::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDeltaValue = sizeDeltaValue + offset;
    anchoredPositionValue = anchoredPositionValue + offset.Scale(pivotValue);
}

void LayoutRect::SetLocalPosition(Vec3 v) {
    Vec3 current = localPosition();
    // anchoredPosition enters localPosition with a factor of one, so the difference can be added
    // without undoing the anchor terms.
    anchoredPositionValue = anchoredPositionValue + Vec2{v.x - current.x, v.y - current.y};
    localZ = v.z;
}

void LayoutRect::SetSize(Vec2 size) {
    Rect parentRect = ParentRect();
    Vec2 parentSize{parentRect.width, parentRect.height};
    // In a parent 800 wide with anchors 0 and 1, a size of 300 stores 300 - 800 = -500.
    sizeDeltaValue = size - parentSize.Scale(anchorMaxValue - anchorMinValue);
}

Rect LayoutRect::ParentRect() const {
    return parent ? parent->rect() : Rect{0, 0, rootSize.x, rootSize.y};
}

Vec2 LayoutRect::Size() const {
    Rect parentRect = ParentRect();
    Vec2 parentSize{parentRect.width, parentRect.height};
    return parentSize.Scale(anchorMaxValue - anchorMinValue) + sizeDeltaValue;
}

Rect LayoutRect::rect() const {
    Vec2 size = Size();
    Vec2 min = (size * -1).Scale(pivotValue);
    return {min.x, min.y, size.x, size.y};
}

Rect LayoutRect::RectInParent() const {
    Rect own = rect();
    Vec3 p = localPosition();
    return {p.x + own.x, p.y + own.y, own.width, own.height};
}

Rect LayoutRect::WorldRect() const {
    Rect own = rect();
    Vec2 scale = WorldScale();
    Vec2 min = WorldPosition() + own.min().Scale(scale);
    return {min.x, min.y, own.width * scale.x, own.height * scale.y};
}

Vec2 LayoutRect::WorldPosition() const {
    if (!parent) {
        // The root's lower-left corner sits at the origin of root space.
        return (rect().min() * -1).Scale(WorldScale());
    }
    Vec3 p = localPosition();
    // Only the ancestors' scales apply here: a rectangle's own scale does not move its own pivot.
    return parent->WorldPosition() + Vec2{p.x, p.y}.Scale(parent->WorldScale());
}

Vec2 LayoutRect::WorldScale() const {
    Vec2 own{localScaleValue.x, localScaleValue.y};
    return parent ? parent->WorldScale().Scale(own) : own;
}

Vec2 LayoutRect::WorldToLocal(Vec2 world) const {
    Vec2 d = world - WorldPosition();
    Vec2 scale = WorldScale();
    return {Unscale(d.x, scale.x), Unscale(d.y, scale.y)};
}

void LayoutRect::SetSpan(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    SetAnchorMin(anchorMin);
    SetAnchorMax(anchorMax);
    SetPivot({0.5f, 0.5f});
    // Each offset setter preserves the other edge, so after both calls both offsets hold, whatever
    // size was stored before.
    SetOffsetMin(offsetMin);
    SetOffsetMax(offsetMax);
}

void LayoutRect::SetBoxFromBottomLeft(Rect box) {
    SetAnchorMin({0, 0});
    SetAnchorMax({0, 0});
    SetPivot({0, 0});
    SetAnchoredPosition({box.x, box.y});
    SetSizeDelta({box.width, box.height});
}

void LayoutRect::SetBoxFromTopLeft(Rect box) {
    SetAnchorMin({0, 1});
    SetAnchorMax({0, 1});
    SetPivot({0, 1});
    // A distance down from the top is negative here: y 30 with height 20 puts the edges 30 and 50
    // below the parent's top.
    SetAnchoredPosition({box.x, -box.y});
    SetSizeDelta({box.width, box.height});
}

void LayoutRect::MirrorHorizontally() {
    // Copied first because each new anchor comes from the opposite old one, which keeps min left
    // of max: 0 and 0.25 become 0.75 and 1.
    const Vec2 min = anchorMinValue, max = anchorMaxValue;
    const Vec2 position = anchoredPositionValue;
    anchorMinValue.x = 1 - max.x;
    anchorMaxValue.x = 1 - min.x;
    // Written directly, since SetPivot would also shift the position to compensate.
    pivotValue.x = 1 - pivotValue.x;
    anchoredPositionValue.x = -position.x;
}

void LayoutRect::SetStretchedInset(float inset) {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetSizeDelta({-2 * inset, -2 * inset});
}
