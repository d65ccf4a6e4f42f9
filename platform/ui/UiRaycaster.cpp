#include "platform/ui/UiRaycaster.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// One touch search: walks graphics from the topmost down until one is drawn under the point, keeping
// the nearest control whose touch square holds the point on the way.
struct TouchSearch {
    Vec2 point;
    float minimumSide = 0;
    Graphic* exact = nullptr;
    Graphic* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();

    // True once the walk may stop (a graphic is drawn under the point).
    bool Walk(const SceneObject& object);
    void Consider(Graphic& graphic);
};

float DistanceToRect(Vec2 p, const Rect& rect) {
    const float dx = std::max({rect.x - p.x, 0.0f, p.x - rect.xMax()});
    const float dy = std::max({rect.y - p.y, 0.0f, p.y - rect.yMax()});
    return std::hypot(dx, dy);
}

bool TouchSearch::Walk(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return false;
    }
    if (const RectMask* mask = RectMask::On(object); mask && !mask->ScreenRect().Contains(point)) {
        return false;
    }
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        if (Walk(object.Child(i))) {
            return true;
        }
    }
    for (std::size_t i = object.ComponentCount(); i-- > 0;) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->Enabled() && graphic->raycastTarget()) {
            if (graphic->ScreenRect().Contains(point)) {
                exact = graphic;
                return true;
            }
            Consider(*graphic);
        }
    }
    return false;
}

void TouchSearch::Consider(Graphic& graphic) {
    if (!UiRaycaster::TouchRect(graphic, minimumSide).Contains(point) || !UiRaycaster::IsControl(graphic)) {
        return;
    }
    const float distance = DistanceToRect(point, graphic.ScreenRect());
    if (distance < nearestDistance) {
        nearest = &graphic;
        nearestDistance = distance;
    }
}

} // namespace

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

Graphic* UiRaycaster::RaycastTouch(const SceneObject& sceneRoot, Vec2 screenPoint, float minimumSide) {
    std::vector<SceneObject*> roots;
    Canvas::DrawOrder(sceneRoot, roots);
    TouchSearch search{.point = screenPoint, .minimumSide = minimumSide};
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (search.Walk(**it)) {
            break;
        }
    }
    // A control's own drawn area is always its own; the grown squares share only what no control covers.
    if (search.exact && IsControl(*search.exact)) {
        return search.exact;
    }
    return search.nearest ? search.nearest : search.exact;
}

bool UiRaycaster::IsControl(const Graphic& graphic) {
    for (const SceneObject* object = &graphic.Object(); object && !object->IsSceneRoot();
         object = object->Parent()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            const Component& component = object->ComponentAt(i);
            const auto* handler = dynamic_cast<const PointerHandler*>(&component);
            if (handler && component.Enabled() && (handler->PointerKinds() & PointerHandler::kPress) != 0) {
                return true;
            }
        }
    }
    return false;
}

Rect UiRaycaster::TouchRect(const Graphic& graphic, float minimumSide) {
    const Rect drawn = graphic.ScreenRect();
    const float width = std::max(drawn.width, minimumSide);
    const float height = std::max(drawn.height, minimumSide);
    const Vec2 centre = drawn.center();
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}
