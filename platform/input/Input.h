#pragma once
// Input: the state of keys and pointers as the frame's code sees it. Events arrive through Inject (from
// the SDL event source, the headless driver or a UI script) and take effect together at the next
// BeginFrame, so a key pressed between frames reads as "down" for exactly one frame.

#include <bitset>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

struct PointerState {
    int id = kMousePointer;
    Vec2 position;
    bool pressed = false;
};

class Input {
  public:
    // Queues the event for the next frame.
    void Inject(InputEvent event);
    // Starts a frame: forgets the last frame's presses and releases, then applies the queued events.
    void BeginFrame();

    // The key is held now.
    bool GetKey(Key key) const { return held[Index(key)]; }
    // The key went down in this frame (held-key repeats do not count).
    bool GetKeyDown(Key key) const { return down[Index(key)]; }
    // The key went up in this frame.
    bool GetKeyUp(Key key) const { return up[Index(key)]; }

    // The events applied at this frame's start, in order (for the interface's dispatch).
    const std::vector<InputEvent>& FrameEvents() const { return frameEvents; }
    // The mouse (once it has moved) and the fingers now down.
    const std::vector<PointerState>& Pointers() const { return pointers; }
    const PointerState* FindPointer(int id) const;
    // The wheel's movement in this frame.
    Vec2 WheelDelta() const { return wheel; }

    bool QuitRequested() const { return quitRequested; }
    bool HasFocus() const { return focused; }
    bool IsMinimised() const { return minimised; }

  private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& event);
    void ApplyKey(Key key, bool pressed, bool repeat);
    void ApplyPointer(const InputEvent& event);
    void ReleaseAll();

    std::vector<InputEvent> pending, frameEvents;
    std::vector<PointerState> pointers;
    std::bitset<kKeyCount> held, down, up;
    Vec2 wheel;
    bool quitRequested = false;
    bool focused = true;
    bool minimised = false;
};
