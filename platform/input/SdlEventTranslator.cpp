#include "platform/input/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// The centre of the pixel under the mouse, from window points (top-left origin).
Vec2 MousePixel(int x, int y, const ScreenMapping& m) {
    return {(float(x) + 0.5f) * m.pixelsPerPointX,
            float(m.pixelHeight) - (float(y) + 0.5f) * m.pixelsPerPointY};
}

std::optional<InputEvent> TranslateButton(const SDL_MouseButtonEvent& b, const ScreenMapping& m) {
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
    }
    const auto type = b.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
    return InputEvent::Pointer(type, kMousePointer, MousePixel(b.x, b.y, m));
}

std::optional<InputEvent> TranslateWheel(const SDL_MouseWheelEvent& w, const ScreenMapping& m) {
    if (w.which == SDL_TOUCH_MOUSEID) {
        return std::nullopt;
    }
    const float sign = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    InputEvent e =
        InputEvent::Pointer(InputEventType::Wheel, kMousePointer, MousePixel(w.mouseX, w.mouseY, m));
    e.wheel = {w.preciseX * sign, w.preciseY * sign};
    return e;
}

std::optional<InputEvent> TranslateKey(const SDL_KeyboardEvent& k) {
    const Key key = SdlEventTranslator::KeyFromSdl(k.keysym.sym);
    if (key == Key::Unknown) {
        return std::nullopt;
    }
    InputEvent e =
        InputEvent::KeyEvent(k.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key);
    e.repeat = k.repeat != 0;
    return e;
}

std::optional<InputEvent> WithText(InputEventType type, const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    InputEvent e = InputEvent::Of(type);
    e.text = text;
    return e;
}

} // namespace

std::optional<InputEvent> SdlEventTranslator::Translate(const SDL_Event& event,
                                                        const ScreenMapping& mapping) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(event.button, mapping);
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return std::nullopt;
        }
        return InputEvent::Pointer(InputEventType::PointerMove, kMousePointer,
                                   MousePixel(event.motion.x, event.motion.y, mapping));
    case SDL_MOUSEWHEEL:
        return TranslateWheel(event.wheel, mapping);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return TranslateFinger(event, mapping);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key);
    case SDL_TEXTINPUT:
        return WithText(InputEventType::Text, event.text.text);
    case SDL_DROPFILE:
        return WithText(InputEventType::FileDropped, event.drop.file);
    case SDL_WINDOWEVENT:
        return TranslateWindow(event, mapping);
    case SDL_QUIT:
        return InputEvent::Of(InputEventType::QuitRequested);
    default:
        return std::nullopt;
    }
}

std::optional<InputEvent> SdlEventTranslator::TranslateWindow(const SDL_Event& event,
                                                              const ScreenMapping& mapping) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        InputEvent e = InputEvent::Of(InputEventType::Resized);
        e.width = int(std::lround(float(event.window.data1) * mapping.pixelsPerPointX));
        e.height = int(std::lround(float(event.window.data2) * mapping.pixelsPerPointY));
        return e;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return InputEvent::Of(InputEventType::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return InputEvent::Of(InputEventType::FocusLost);
    case SDL_WINDOWEVENT_MINIMIZED:
        return InputEvent::Of(InputEventType::Minimised);
    case SDL_WINDOWEVENT_RESTORED:
        return InputEvent::Of(InputEventType::Restored);
#ifdef __EMSCRIPTEN__
    // A page that is hidden (another tab, the phone's home screen) is as a minimised window.
    case SDL_WINDOWEVENT_HIDDEN:
        return InputEvent::Of(InputEventType::Minimised);
    case SDL_WINDOWEVENT_SHOWN:
        return InputEvent::Of(InputEventType::Restored);
#endif
    case SDL_WINDOWEVENT_EXPOSED:
        return InputEvent::Of(InputEventType::Exposed);
    default:
        return std::nullopt;
    }
}

std::optional<InputEvent> SdlEventTranslator::TranslateFinger(const SDL_Event& event,
                                                              const ScreenMapping& mapping) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) {
        return std::nullopt;
    }
    // SDL gives finger positions as fractions of the window, top-left origin.
    const Vec2 position{f.x * float(mapping.pixelWidth), (1.0f - f.y) * float(mapping.pixelHeight)};
    if (f.type == SDL_FINGERDOWN) {
        int pointer = FindFinger(f.touchId, f.fingerId);
        if (pointer < 0) {
            pointer = AddFinger(f.touchId, f.fingerId);
        }
        return InputEvent::Pointer(InputEventType::PointerDown, pointer, position);
    }
    const int pointer = FindFinger(f.touchId, f.fingerId);
    if (pointer < 0) {
        return std::nullopt; // the finger went down before we were listening
    }
    if (f.type == SDL_FINGERUP) {
        RemoveFinger(pointer);
        return InputEvent::Pointer(InputEventType::PointerUp, pointer, position);
    }
    return InputEvent::Pointer(InputEventType::PointerMove, pointer, position);
}

int SdlEventTranslator::AddFinger(int64_t touch, int64_t finger) {
    int pointer = kMousePointer + 1;
    while (
        std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.pointer == pointer; })) {
        ++pointer;
    }
    fingers.push_back({touch, finger, pointer});
    return pointer;
}

int SdlEventTranslator::FindFinger(int64_t touch, int64_t finger) const {
    for (const Finger& f : fingers) {
        if (f.touch == touch && f.finger == finger) {
            return f.pointer;
        }
    }
    return -1;
}

void SdlEventTranslator::RemoveFinger(int pointer) {
    std::erase_if(fingers, [pointer](const Finger& f) { return f.pointer == pointer; });
}

Key SdlEventTranslator::KeyFromSdl(int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (keycode - SDLK_0));
    }
    switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back button, which apps treat as Escape
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::Unknown;
    }
}
