#include "platform/ui/EventSystem.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <cmath>

namespace {

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

bool EventSystem::HandlerRef::Live() const {
    // The token first: a freed handler's component must not be touched.
    if (handler == nullptr || alive.expired()) {
        return false;
    }
    const SceneObject& object = component->Object();
    return component->Enabled() && object.ActiveInHierarchy() && !object.IsDestroyed();
}

void EventSystem::Dispatch(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        Dispatch(event);
    }
}

void EventSystem::Dispatch(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::PointerDown:
        Press(event);
        break;
    case InputEventType::PointerMove:
        Move(event);
        break;
    case InputEventType::PointerUp:
        Release(event);
        break;
    case InputEventType::Wheel:
        Wheel(event);
        break;
    case InputEventType::FocusLost:
        CancelAll();
        break;
    default:
        break;
    }
}

SceneObject* EventSystem::HitTest(Vec2 screenPoint) const {
    Graphic* hit = UiRaycaster::RaycastTouch(sceneRoot, screenPoint, minimumTouchSideValue);
    return hit ? &hit->Object() : nullptr;
}

float EventSystem::DragThresholdFor(float dpi) {
    return kBaseDragThreshold * std::max(1.0f, dpi / kReferenceDpi);
}

float EventSystem::MinimumTouchSideFor(float dpi) {
    return kMinimumTouchDp * (dpi > 0 ? dpi : kReferenceDpi) / kReferenceDpi;
}

Component* EventSystem::selected() const {
    return selection.Live() ? selection.component : nullptr;
}

void EventSystem::ClearSelection() {
    if (selection.Live()) {
        selection->OnDeselect();
    }
    selection = {};
}

bool EventSystem::AnyPress() const {
    return std::any_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.down && t.press.Live(); });
}

EventSystem::HandlerRef EventSystem::FindHandler(SceneObject* from, unsigned kind) {
    for (SceneObject* object = from; object && !object->IsSceneRoot(); object = object->Parent()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            auto* handler = dynamic_cast<PointerHandler*>(&component);
            if (handler && component.Enabled() && (handler->PointerKinds() & kind) != 0) {
                return {&component, handler, handler->AliveToken()};
            }
        }
    }
    return {};
}

EventSystem::Track& EventSystem::TrackFor(int pointerId) {
    for (Track& track : tracks) {
        if (track.pointerId == pointerId) {
            return track;
        }
    }
    Track& track = tracks.emplace_back();
    track.pointerId = pointerId;
    return track;
}

void EventSystem::RemoveTrack(int pointerId) {
    std::erase_if(tracks, [pointerId](const Track& t) { return t.pointerId == pointerId; });
}

PointerEvent EventSystem::EventFor(const Track& track, Vec2 position) const {
    PointerEvent event;
    event.pointerId = track.pointerId;
    event.position = position;
    event.pressPosition = track.pressPosition;
    event.delta = position - track.position;
    return event;
}

void EventSystem::Press(const InputEvent& input) {
    Track& track = TrackFor(input.pointerId);
    if (track.down) {
        Cancel(track); // its release was lost (say, outside the window)
    }
    const PointerEvent event = EventFor(track, input.position);
    track.down = true;
    track.dragging = false;
    track.clickable = true;
    track.position = track.pressPosition = input.position;
    SceneObject* hit = HitTest(input.position);
    UpdateHover(track, hit, event);
    track.press = FindHandler(hit, PointerHandler::kPress);
    track.drag = FindHandler(hit, PointerHandler::kDrag);
    if (selection.Live() && !selection.Is(track.press)) {
        ClearSelection();
    }
    PointerEvent down = event;
    down.pressPosition = input.position;
    if (track.press.Live()) {
        track.press->OnPointerDown(down);
    }
    if (track.drag.Live()) {
        track.drag->OnInitializePotentialDrag(down);
    }
}

void EventSystem::Move(const InputEvent& input) {
    Track& track = TrackFor(input.pointerId);
    const PointerEvent event = EventFor(track, input.position);
    track.position = input.position;
    if (track.dragging) {
        if (track.drag.Live()) {
            track.drag->OnDrag(event);
        }
        return;
    }
    if (!track.down && input.pointerId != kMousePointer) {
        return; // a finger that is not down does not hover
    }
    UpdateHover(track, HitTest(input.position), event);
    if (!track.down || !track.drag.Live()) {
        return;
    }
    const bool atOnce = (track.drag->PointerKinds() & PointerHandler::kDragAtOnce) != 0;
    if (atOnce || Distance(input.position, track.pressPosition) >= dragThresholdValue) {
        BeginDrag(track, event);
        if (atOnce && track.drag.Live()) {
            track.drag->OnDrag(event); // the move that started it counts
        }
    }
}

void EventSystem::BeginDrag(Track& track, const PointerEvent& event) {
    track.dragging = true;
    track.clickable = false;
    ClearHover(track, event);
    if (track.press.Live() && !track.press.Is(track.drag)) {
        PointerEvent cancel = event;
        cancel.cancelled = true;
        track.press->OnPointerUp(cancel);
        track.press = {};
    }
    if (track.drag.Live()) {
        track.drag->OnBeginDrag(event);
    }
}

void EventSystem::Release(const InputEvent& input) {
    Track& track = TrackFor(input.pointerId);
    if (!track.down) {
        return;
    }
    const PointerEvent event = EventFor(track, input.position);
    track.position = input.position;
    SceneObject* hit = HitTest(input.position);
    const HandlerRef press = track.press, drag = track.drag;
    const bool clicks = track.clickable && press.Live() && FindHandler(hit, PointerHandler::kPress).Is(press);
    const bool dragged = track.dragging;
    track.down = track.dragging = track.clickable = false;
    track.press = track.drag = {};
    if (press.Live()) {
        press->OnPointerUp(event);
    }
    if (clicks && press.Live()) {
        press->OnPointerClick(event);
        if (press.Live() && (press->PointerKinds() & PointerHandler::kSelect) != 0) {
            Select(press);
        }
    }
    if (dragged && drag.Live()) {
        drag->OnEndDrag(event);
    }
    if (input.pointerId == kMousePointer) {
        UpdateHover(TrackFor(input.pointerId), HitTest(input.position), event);
    } else {
        ClearHover(TrackFor(input.pointerId), event);
        RemoveTrack(input.pointerId);
    }
}

void EventSystem::Wheel(const InputEvent& input) {
    PointerEvent event;
    event.pointerId = input.pointerId;
    event.position = event.pressPosition = input.position;
    event.wheel = input.wheel;
    HandlerRef target = FindHandler(HitTest(input.position), PointerHandler::kScroll);
    if (target.Live()) {
        target->OnScroll(event);
    }
}

void EventSystem::CancelAll() {
    for (Track& track : tracks) {
        Cancel(track);
    }
    tracks.clear();
}

void EventSystem::Cancel(Track& track) {
    PointerEvent event = EventFor(track, track.position);
    event.cancelled = true;
    if (track.down && track.press.Live()) {
        track.press->OnPointerUp(event);
    }
    if (track.dragging && track.drag.Live()) {
        track.drag->OnEndDrag(event);
    }
    ClearHover(track, event);
    track.down = track.dragging = track.clickable = false;
    track.press = track.drag = {};
}

void EventSystem::UpdateHover(Track& track, SceneObject* hit, const PointerEvent& event) {
    const HandlerRef now = FindHandler(hit, PointerHandler::kHover);
    if (track.hover.Live() && track.hover.Is(now)) {
        return;
    }
    ClearHover(track, event);
    track.hover = now;
    if (track.hover.Live()) {
        track.hover->OnPointerEnter(event);
    }
}

void EventSystem::ClearHover(Track& track, const PointerEvent& event) {
    if (track.hover.Live()) {
        track.hover->OnPointerExit(event);
    }
    track.hover = {};
}

void EventSystem::Select(const HandlerRef& handler) {
    if (selection.Live() && selection.Is(handler)) {
        return;
    }
    ClearSelection();
    selection = handler;
    handler->OnSelect();
}
