#include "platform/ui/RectMask.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGeometry.h"

Rect RectMask::ScreenRect() const {
    return UiGeometry::ScreenRect(Object().Layout());
}

const RectMask* RectMask::On(const SceneObject& object) {
    const RectMask* mask = object.GetComponent<RectMask>();
    return mask && mask->Enabled() ? mask : nullptr;
}
