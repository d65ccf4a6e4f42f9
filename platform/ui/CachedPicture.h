#pragma once
// CachedPicture: draws its object and everything under it as one picture the render device keeps, so
// a frame that draws them the same (say while a list elsewhere scrolls) shows one copy instead of
// blending every picture again. Any change of what they draw there (a picture, a tint, a place, a
// size, what shows, the order) draws them afresh. Drawing is cut to the object's rectangle (its mask's,
// when it has one); a disabled one draws as if it were not there.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <cstdint>

class CachedPicture : public ComponentOf<CachedPicture> {
  public:
    // The area the picture covers, in screen pixels.
    Rect ScreenRect() const;
    // The name the device keeps the picture under (RenderDevice::KeptPictureCompositions).
    uint64_t PictureId() const { return reinterpret_cast<uintptr_t>(this); }
    // The enabled one on this object, or null.
    static const CachedPicture* On(const SceneObject& object);
};
