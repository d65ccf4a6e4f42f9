#pragma once
// InputEvent: one thing the user or the system did, in the app's terms. Positions are screen pixels,
// origin at the lower-left corner, y up (as the drawing layer counts them). The mouse is pointer 0;
// touches are pointers 1, 2, ... for as long as the finger is down.

#include <string>

#include "platform/base/Geometry.h"
#include "platform/input/Key.h"

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    Resized,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    QuitRequested,
    FileDropped,
    Exposed, // the window's picture was lost or covered: it must be drawn again
};

constexpr int kMousePointer = 0;

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = kMousePointer; // pointer events
    Vec2 position;                 // pointer and wheel events
    Vec2 wheel;                    // notches; x to the right, y away from the user (scroll up)
    Key key = Key::Unknown;        // key events
    bool repeat = false;           // KeyDown sent again by a held key
    int width = 0, height = 0;     // Resized: the new screen size in pixels
    std::string text;              // Text: what was typed (UTF-8); FileDropped: the file's path

    static InputEvent Pointer(InputEventType type, int pointerId, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.pointerId = pointerId;
        e.position = position;
        return e;
    }
    static InputEvent KeyEvent(InputEventType type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent Of(InputEventType type) {
        InputEvent e;
        e.type = type;
        return e;
    }
};
