#pragma once
// EventSystem: turns the frame's pointer events into widget events. A press hit-tests the topmost
// graphic that takes taps and goes to the nearest press handler on its object or above (a button); the
// nearest drag handler (a scroll view) is told a drag may come. Moving the pointer past the drag
// threshold starts the drag and cancels a press held by another handler. A release over the same press
// handler clicks it; a click selects a selectable handler until the next press elsewhere. The mouse
// hovers handlers; the wheel goes to the scroll handler under the pointer. Losing focus cancels every
// press and drag.

#include "platform/base/Geometry.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/PointerHandler.h"

#include <memory>
#include <vector>

class Component;
class SceneObject;

class EventSystem {
  public:
    // Pixels a pointer moves before its press becomes a drag, on a screen of kReferenceDpi or less.
    static constexpr float kBaseDragThreshold = 10;
    static constexpr float kReferenceDpi = 160;

    explicit EventSystem(SceneObject& sceneRoot) : sceneRoot(sceneRoot) {}

    void Dispatch(const std::vector<InputEvent>& events);
    void Dispatch(const InputEvent& event);

    // The object of the topmost graphic taking taps at the point, or null.
    SceneObject* HitTest(Vec2 screenPoint) const;

    float dragThreshold() const { return dragThresholdValue; }
    void SetDragThreshold(float pixels) { dragThresholdValue = pixels; }
    // The threshold for a screen density: the base threshold, grown on denser screens so it stays the
    // same distance under the finger.
    static float DragThresholdFor(float dpi);

    // Density-independent pixels (kReferenceDpi) a finger needs: every control answers taps over at
    // least this square, even where it is drawn smaller.
    static constexpr float kMinimumTouchDp = 48;
    float minimumTouchSide() const { return minimumTouchSideValue; }
    void SetMinimumTouchSide(float pixels) { minimumTouchSideValue = pixels; }
    static float MinimumTouchSideFor(float dpi);

    // The component a click selected, while it is still there, or null.
    Component* selected() const;
    void ClearSelection();
    // Whether any pointer is down on something that takes taps.
    bool AnyPress() const;

  private:
    struct HandlerRef {
        Component* component = nullptr;
        PointerHandler* handler = nullptr;
        std::weak_ptr<const void> alive;

        // Still there, enabled and in the active hierarchy.
        bool Live() const;
        PointerHandler* operator->() const { return handler; }
        bool Is(const HandlerRef& other) const { return handler != nullptr && handler == other.handler; }
    };
    struct Track {
        int pointerId = kMousePointer;
        bool down = false;
        bool dragging = false;
        bool clickable = false;
        Vec2 position;
        Vec2 pressPosition;
        HandlerRef press, drag, hover;
    };

    static HandlerRef FindHandler(SceneObject* from, unsigned kind);
    Track& TrackFor(int pointerId);
    void RemoveTrack(int pointerId);
    PointerEvent EventFor(const Track& track, Vec2 position) const;

    void Press(const InputEvent& event);
    void Move(const InputEvent& event);
    void Release(const InputEvent& event);
    void Wheel(const InputEvent& event);
    void CancelAll();
    // Ends the track's press and drag without a click (cancelled events).
    void Cancel(Track& track);
    void BeginDrag(Track& track, const PointerEvent& event);
    void UpdateHover(Track& track, SceneObject* hit, const PointerEvent& event);
    void ClearHover(Track& track, const PointerEvent& event);
    void Select(const HandlerRef& handler);

    SceneObject& sceneRoot;
    float dragThresholdValue = kBaseDragThreshold;
    float minimumTouchSideValue = 0;
    std::vector<Track> tracks;
    HandlerRef selection;
};
