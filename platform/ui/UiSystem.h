#pragma once
// UiSystem: the widget layer as the front end drives it, the same in a window and headless. Each frame
// the driver calls DispatchInput (before Engine::Step) and, from the render callback, Draw; it calls
// device.EndFrame() itself after the Step, so end-of-frame tasks can read the pixels first. SetScreen
// rescales every canvas (also canvases made later) and sets the drag threshold for the screen's density.
// The engine can find it as a service: engine.FindService<UiSystem>().

#include "platform/base/Geometry.h"
#include "platform/render/RenderTypes.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SceneRenderer.h"

class Engine;
class FontLibrary;
class Input;
class RenderDevice;
class SceneObject;

class UiSystem {
  public:
    UiSystem(Engine& engine, RenderDevice& device, FontLibrary& fonts);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SetScreen(int width, int height, float dpi);
    // The frame's pointer events to the widgets; once per frame, before Engine::Step.
    void DispatchInput(const Input& input);
    // BeginFrame with `clear`, then the scene; from the render callback.
    void Draw(DrawColor clear);
    // The decode that Draw starts with, on its own: every picture it would show, decoded at once.
    void DecodeShown();
    // The object of the topmost graphic taking taps at the pixel, or null.
    SceneObject* HitTest(Vec2 screenPixel) const;

    EventSystem& Events() { return events; }
    SceneRenderer& Renderer() { return renderer; }
    TextShaper& Shaper() { return shaper; }

  private:
    // Gives every top-level canvas the current screen; a canvas already on it is left alone.
    void ApplyScreen();

    Engine& engine;
    RenderDevice& device;
    TextShaper shaper;
    TextRasterizer rasterizer;
    SceneRenderer renderer;
    EventSystem events;
    int screenWidth = 0;
    int screenHeight = 0;
    float screenDpi = 0;
};
