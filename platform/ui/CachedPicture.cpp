#include "platform/ui/CachedPicture.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGeometry.h"

Rect CachedPicture::ScreenRect() const {
    return UiGeometry::ScreenRect(Object().Layout());
}

const CachedPicture* CachedPicture::On(const SceneObject& object) {
    const CachedPicture* picture = object.GetComponent<CachedPicture>();
    return picture && picture->Enabled() ? picture : nullptr;
}
