#pragma once
// RectMask: clips the drawing and the hit testing of its object and everything under it to the object's
// rectangle (a scroll view's viewport). Masks nest: what shows is inside every enclosing mask. A
// disabled mask clips nothing.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class RectMask : public ComponentOf<RectMask> {
  public:
    // The clipping rectangle in screen pixels.
    Rect ScreenRect() const;
    // The enabled mask on this object, or null.
    static const RectMask* On(const SceneObject& object);
};
