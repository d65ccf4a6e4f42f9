#include "platform/ui/picker/PickerDragArea.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiRaycaster.h"

namespace {

float Clamp01(float x) {
    return x > 0 ? (x < 1 ? x : 1) : 0;
}

} // namespace

void PickerDragArea::OnPointerDown(const PointerEvent& event) {
    if (held()) {
        return;
    }
    activePointer = event.pointerId;
    Pick(event);
}

void PickerDragArea::OnPointerUp(const PointerEvent& event) {
    // The area holds both the press and the drag, so every release lands here, after a drag too.
    if (!event.cancelled) {
        Pick(event);
    }
    if (event.pointerId == activePointer) {
        activePointer = -1;
    }
}

void PickerDragArea::OnBeginDrag(const PointerEvent& event) {
    Pick(event);
}

void PickerDragArea::OnDrag(const PointerEvent& event) {
    Pick(event);
}

bool PickerDragArea::HoveredAndOnTop() {
    if (!pointerOver) {
        return false;
    }
    const Graphic* top = UiRaycaster::Raycast(GetEngine().Root(), enteredAt);
    for (const SceneObject* o = top ? &top->Object() : nullptr; o; o = o->Parent()) {
        if (o == &Object()) {
            return true;
        }
    }
    return false;
}

Vec2 PickerDragArea::Normalise(const Rect& screenRect, Vec2 point) {
    const float x = screenRect.width > 0 ? (point.x - screenRect.x) / screenRect.width : 0;
    const float y = screenRect.height > 0 ? (point.y - screenRect.y) / screenRect.height : 0;
    return {Clamp01(x), Clamp01(y)};
}

void PickerDragArea::Pick(const PointerEvent& event) {
    if (event.pointerId != activePointer || !onPick) {
        return;
    }
    onPick(Normalise(UiGeometry::ScreenRect(Object().Layout()), event.position));
}
