#include "platform/input/Input.h"

#include <algorithm>
#include <utility>

void Input::Inject(InputEvent event) {
    pending.push_back(std::move(event));
}

void Input::BeginFrame() {
    down.reset();
    up.reset();
    wheel = {};
    frameEvents.clear();
    std::swap(pending, frameEvents); // both keep their capacity, so quiet frames allocate nothing
    for (const InputEvent& event : frameEvents) {
        Apply(event);
    }
}

const PointerState* Input::FindPointer(int id) const {
    auto it =
        std::find_if(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; });
    return it == pointers.end() ? nullptr : &*it;
}

void Input::Apply(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
        ApplyPointer(event);
        break;
    case InputEventType::Wheel:
        wheel = wheel + event.wheel;
        break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        ApplyKey(event.key, event.type == InputEventType::KeyDown, event.repeat);
        break;
    case InputEventType::FocusGained:
        focused = true;
        break;
    case InputEventType::FocusLost:
        focused = false;
        ReleaseAll(); // the releases happen where this window cannot see them
        break;
    case InputEventType::Minimised:
        minimised = true;
        break;
    case InputEventType::Restored:
        minimised = false;
        break;
    case InputEventType::QuitRequested:
        quitRequested = true;
        break;
    case InputEventType::Text:
    case InputEventType::Resized:
    case InputEventType::FileDropped:
    case InputEventType::Exposed:
        break; // read from FrameEvents
    }
}

void Input::ApplyKey(Key key, bool pressed, bool repeat) {
    if (key == Key::Unknown || key == Key::Count) {
        return;
    }
    const size_t i = Index(key);
    if (pressed && !held[i] && !repeat) {
        down[i] = true;
    }
    if (!pressed && held[i]) {
        up[i] = true;
    }
    held[i] = pressed;
}

void Input::ApplyPointer(const InputEvent& event) {
    auto it = std::find_if(pointers.begin(), pointers.end(),
                           [&](const PointerState& p) { return p.id == event.pointerId; });
    if (it == pointers.end()) {
        if (event.type == InputEventType::PointerUp && event.pointerId != kMousePointer) {
            return;
        }
        it = pointers.insert(pointers.end(), PointerState{event.pointerId, event.position, false});
    }
    it->position = event.position;
    if (event.type == InputEventType::PointerDown) {
        it->pressed = true;
    } else if (event.type == InputEventType::PointerUp) {
        it->pressed = false;
        if (event.pointerId != kMousePointer) {
            pointers.erase(it); // a lifted finger is gone; the mouse stays where it is
        }
    }
}

void Input::ReleaseAll() {
    up |= held;
    held.reset();
    std::erase_if(pointers, [](const PointerState& p) { return p.id != kMousePointer; });
    for (PointerState& p : pointers) {
        p.pressed = false;
    }
}
