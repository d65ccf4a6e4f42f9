#pragma once
// SdlEventSource: drains SDL's event queue once a frame and injects the translated events into Input.
// It starts SDL's event subsystem only, so it also works headless, with no video driver. It opens SDL
// (SdlLibrary) when made.

#include <functional>

#include "platform/input/Input.h"
#include "platform/input/ScreenMapping.h"
#include "platform/input/SdlEventTranslator.h"

class SdlLibrary;

class SdlEventSource {
  public:
    // mapping gives the window's current points-to-pixels mapping (SdlWindow::Mapping).
    explicit SdlEventSource(std::function<ScreenMapping()> mapping);
    ~SdlEventSource();
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    // False when SDL or its events could not start (logged); Poll then does nothing.
    bool Started() const { return started; }
    // Injects every queued event; returns how many it injected.
    int Poll(Input& input);

  private:
    std::function<ScreenMapping()> mapping;
    SdlEventTranslator translator;
    const SdlLibrary* sdl = nullptr; // set once started
    bool started = false;
};
