#pragma once
// PointerHandler: the interface through which the EventSystem hands taps, hovers, drags and wheel turns
// to components (buttons, scroll views, and any later widget that takes drags, such as a slider or a
// colour picker's area). A component derives from it next to its Component base and says which kinds of
// events it takes; each kind goes to the nearest such handler on the tapped graphic's object or above it.
//
// Order for one pointer: Down (press handler), InitializePotentialDrag (drag handler), then either
// Up + Click when released over the same press handler, or, once the pointer has moved past the drag
// threshold, BeginDrag, Drag… and EndDrag, with the press handler told Up (cancelled) if it is another
// one. Enter and Exit follow the hovered handler (for a touch only while the finger is down).

#include "platform/base/Geometry.h"
#include "platform/input/InputEvent.h"

#include <memory>

struct PointerEvent {
    int pointerId = kMousePointer;
    Vec2 position;          // screen pixels, lower-left origin
    Vec2 pressPosition;     // where the pointer went down
    Vec2 delta;             // since this pointer's previous event
    Vec2 wheel;             // OnScroll: notches, y up (away from the user)
    bool cancelled = false; // OnPointerUp: a drag took the press over, no click follows
};

class PointerHandler {
  public:
    enum Kinds : unsigned {
        kPress = 1,      // Down, Up, Click
        kHover = 2,      // Enter, Exit
        kDrag = 4,       // InitializePotentialDrag, BeginDrag, Drag, EndDrag
        kScroll = 8,     // the mouse wheel
        kSelect = 16,    // a click selects it (Select, Deselect when the next press goes elsewhere)
        kDragAtOnce = 32 // with kDrag: the drag starts with the first move, no threshold (sliders, areas)
    };

    virtual ~PointerHandler() = default;
    // The kinds this handler takes now (a mask of Kinds).
    virtual unsigned PointerKinds() const = 0;

    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnInitializePotentialDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // Expires when the handler is freed, so the EventSystem never calls one that is gone.
    std::weak_ptr<const void> AliveToken() const { return alive; }

  protected:
    PointerHandler() = default;
    // A copy is another handler with a life of its own.
    PointerHandler(const PointerHandler&) {}
    PointerHandler& operator=(const PointerHandler&) { return *this; }

  private:
    std::shared_ptr<const char> alive = std::make_shared<const char>('\0');
};
