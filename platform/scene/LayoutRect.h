#pragma once
// LayoutRect: the anchor / pivot / offset layout of one scene object inside its parent's rectangle.
// Stored state is anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, localScale and the z of
// the local position; offsets and the local position are derived, and setting any of them rewrites
// the stored state so that all stay consistent. Units are the parent's units (canvas units under a
// canvas); y grows upward.
//
//   size           = parentSize * (anchorMax - anchorMin) + sizeDelta
//   offsetMin      = anchoredPosition - sizeDelta * pivot
//   offsetMax      = anchoredPosition + sizeDelta * (1 - pivot)
//   localPosition  = the pivot's position relative to the parent's pivot
//                  = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect           = the own rectangle relative to the own pivot: (-pivot * size, size)
//
// A root (no parent) uses its root size as the parent size (a canvas root stretches its anchors over
// it and so takes exactly that size); in root space its lower-left corner is at the origin.

#include "platform/base/Geometry.h"

class LayoutRect {
  public:
    // Parent link; set by SceneObject when the object is parented. Values are not changed by it.
    void SetParent(LayoutRect* newParent) { parent = newParent; }
    LayoutRect* Parent() const { return parent; }
    // The size a root rectangle resolves against (a canvas's reference size, the screen size).
    void SetRootSize(Vec2 size) { rootSize = size; }
    Vec2 RootSize() const { return rootSize; }

    Vec2 anchorMin() const { return anchorMinValue; }
    Vec2 anchorMax() const { return anchorMaxValue; }
    Vec2 pivot() const { return pivotValue; }
    Vec2 anchoredPosition() const { return anchoredPositionValue; }
    Vec2 sizeDelta() const { return sizeDeltaValue; }
    Vec3 localScale() const { return localScaleValue; }
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    Vec3 localPosition() const;

    // Setting anchors keeps anchoredPosition and sizeDelta, so the rectangle moves with its anchors,
    // as the toolkits this model comes from behave.
    void SetAnchorMin(Vec2 v) { anchorMinValue = v; }
    void SetAnchorMax(Vec2 v) { anchorMaxValue = v; }
    // Changing the pivot keeps the rectangle where it is (the anchored position follows).
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v) { anchoredPositionValue = v; }
    void SetSizeDelta(Vec2 v) { sizeDeltaValue = v; }
    void SetLocalScale(Vec3 v) { localScaleValue = v; }
    // Moves the lower-left edge, keeping the upper-right one.
    void SetOffsetMin(Vec2 v);
    // Moves the upper-right edge, keeping the lower-left one.
    void SetOffsetMax(Vec2 v);
    // Moves the pivot to this point relative to the parent's pivot (size unchanged).
    void SetLocalPosition(Vec3 v);
    // Sets the size along both axes, keeping the pivot where it is: sizeDelta absorbs the difference.
    void SetSize(Vec2 size);

    // Placements that code building a scene repeats; each sets every value it depends on.
    // Between two anchor points of the parent (0..1), moved by the offsets of the lower-left and
    // upper-right corners; pivot in the middle.
    void SetSpan(Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax);
    // A box measured from the parent's lower-left corner (x right, y up), in the parent's units.
    void SetBoxFromBottomLeft(Rect box);
    // A box measured from the parent's top-left corner (x right, y down to the box's top edge).
    void SetBoxFromTopLeft(Rect box);
    // Over the whole parent but `inset` on every side (pivot and position as they are).
    void SetStretchedInset(float inset);
    // The same placement seen in a mirror: anchors, pivot and position reflected left for right inside
    // the parent (a right-to-left layout); size, scale and the vertical placement stay.
    void MirrorHorizontally();

    // The parent's own rectangle relative to its pivot, or (0, 0, rootSize) for a root.
    Rect ParentRect() const;
    Vec2 Size() const;
    // Own rectangle relative to the own pivot.
    Rect rect() const;
    // Own rectangle in the parent's space (the parent's pivot at the origin).
    Rect RectInParent() const;
    // Own rectangle on the root's space: positions and scales of every ancestor applied. The root
    // itself contributes its own scale (a canvas scales canvas units to pixels this way) and has its
    // lower-left corner at the origin.
    Rect WorldRect() const;
    // The pivot's position in root space (the "world position" of an object).
    Vec2 WorldPosition() const;
    // Accumulated scale from the root down to this rectangle, this one's own scale included.
    Vec2 WorldScale() const;
    // Maps a point of root space into this rectangle's local space (relative to its pivot).
    Vec2 WorldToLocal(Vec2 world) const;

  private:
    LayoutRect* parent = nullptr;
    Vec2 rootSize{0, 0};
    Vec2 anchorMinValue{0.5f, 0.5f};
    Vec2 anchorMaxValue{0.5f, 0.5f};
    Vec2 pivotValue{0.5f, 0.5f};
    Vec2 anchoredPositionValue{0, 0};
    Vec2 sizeDeltaValue{100, 100};
    Vec3 localScaleValue{1, 1, 1};
    float localZ = 0;
};
