#include "platform/ui/UiRaycaster.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

#include <vector>

Graphic* UiRaycaster::Raycast(const SceneObject& sceneRoot, Vec2 screenPoint) {
    std::vector<SceneObject*> roots;
    Canvas::DrawOrder(sceneRoot, roots);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (Graphic* hit = RaycastTree(**it, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Graphic* UiRaycaster::RaycastTree(const SceneObject& object, Vec2 screenPoint) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return nullptr;
    }
    if (const RectMask* mask = RectMask::On(object); mask && !mask->ScreenRect().Contains(screenPoint)) {
        return nullptr;
    }
    // Children are drawn after their parent, and later children after earlier ones.
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        if (Graphic* hit = RaycastTree(object.Child(i), screenPoint)) {
            return hit;
        }
    }
    for (std::size_t i = object.ComponentCount(); i-- > 0;) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->Enabled() && graphic->raycastTarget() &&
            graphic->ScreenRect().Contains(screenPoint)) {
            return graphic;
        }
    }
    return nullptr;
}
