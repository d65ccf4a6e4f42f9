#include "editor_ui/PointerController.h"

#include "platform/scene/Engine.h"
#include "platform/scene/LayoutRect.h"

#include <algorithm>
#include <cassert>

void PointerController::Awake() {
    cashTransform = &Object().Layout();
}

void PointerController::RemapReferences(const CloneMap& /*map*/) {
    // The rectangle is always the pointer's own: a copy moves its own object.
    cashTransform = nullptr;
}

void PointerController::MoveTo(float x, float cc) {
    assert(cc > 0 && "MoveTo needs a positive number of tab steps");
    if (!cashTransform) {
        cashTransform = &Object().Layout();
    }
    Vec2 from = cashTransform->anchoredPosition();
    t = 0;
    oldPosition = {from.x, from.y, 0};
    newPosition = {x, from.y, 0};
    c = kStepsPerSecond / cc;
}

void PointerController::Update() {
    if (t < 0 || !cashTransform) {
        return;
    }
    t += GetEngine().Time().DeltaTime();
    float k = std::clamp(t * c, 0.0f, 1.0f);
    cashTransform->SetAnchoredPosition({oldPosition.x + (newPosition.x - oldPosition.x) * k,
                                        oldPosition.y + (newPosition.y - oldPosition.y) * k});
    if (t * c > 1) {
        t = -1;
    }
}
