#pragma once
// PickerDragArea: the part of a colour picker a finger works (the square, the hue bar, a slider). A
// press picks the point under the finger at once, the drag keeps picking while it moves and the
// release picks where it ends; points are clamped to the area, so the handle follows the finger even
// outside it. One finger at a time: others are ignored until it lifts. It also knows whether a mouse
// rests on it, so that keys can work the part under the mouse. Its object needs a graphic that takes
// taps over the whole area.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

#include <functional>

class PickerDragArea : public Component, public PointerHandler {
  public:
    // Hears the picked point: 0..1 from the area's lower-left corner along each axis.
    std::function<void(Vec2)> onPick;

    bool held() const { return activePointer >= 0; }
    bool hovered() const { return pointerOver; }
    // Hovered, and nothing opened over the area since the mouse came in: a panel or an alert that
    // now lies under the resting mouse takes the keys, though no pointer event told the area so.
    bool HoveredAndOnTop();

    // The drag starts with the first move: the handle follows the finger from the first pixel.
    unsigned PointerKinds() const override { return kPress | kDrag | kDragAtOnce | kHover; }
    void OnPointerEnter(const PointerEvent& event) override {
        pointerOver = true;
        enteredAt = event.position;
    }
    void OnPointerExit(const PointerEvent&) override { pointerOver = false; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    // Where a screen point lies in a screen rectangle, each axis clamped to 0..1.
    static Vec2 Normalise(const Rect& screenRect, Vec2 point);

  protected:
    void OnDisable() override {
        activePointer = -1;
        pointerOver = false;
    }

  private:
    void Pick(const PointerEvent& event);

    int activePointer = -1;
    bool pointerOver = false;
    Vec2 enteredAt;
};
