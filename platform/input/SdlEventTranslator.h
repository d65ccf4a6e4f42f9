#pragma once
// SdlEventTranslator: turns SDL events into InputEvents. Mouse and touch both become pointer events in
// screen pixels (y up); each finger keeps one small pointer id while it is down. The events SDL makes
// up (mouse events from touches and touches from the mouse) are dropped, so nothing arrives twice.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/ScreenMapping.h"

union SDL_Event;

class SdlEventTranslator {
  public:
    // Nothing for events the app does not use. Only the left mouse button presses the mouse pointer.
    std::optional<InputEvent> Translate(const SDL_Event& event, const ScreenMapping& mapping);
    // The app's key for an SDL key code; Unknown for keys it does not use.
    static Key KeyFromSdl(int32_t keycode);

  private:
    struct Finger {
        int64_t touch, finger;
        int pointer;
    };

    std::optional<InputEvent> TranslateWindow(const SDL_Event& event, const ScreenMapping& mapping);
    std::optional<InputEvent> TranslateFinger(const SDL_Event& event, const ScreenMapping& mapping);
    int AddFinger(int64_t touch, int64_t finger);
    // -1 when the finger is not down.
    int FindFinger(int64_t touch, int64_t finger) const;
    void RemoveFinger(int pointer);

    std::vector<Finger> fingers;
};
