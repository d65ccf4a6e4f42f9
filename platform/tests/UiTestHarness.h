#pragma once
// The widget tests' small world: an engine on the virtual clock (60 frames a second), the input state,
// a headless device and the UiSystem, with one top-level canvas whose units are screen pixels. Taps and
// drags go through the real path: injected events, DispatchInput, then a frame.

#include "platform/input/Input.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class UiHarness {
  public:
    static constexpr DrawColor kClear{0, 0, 0, 1};

    // `draw`: each frame renders the scene (and ends the device's frame after the step).
    explicit UiHarness(int width = 200, int height = 300, bool draw = false) {
        auto created = SdlRenderDevice::CreateHeadless(width, height);
        EXPECT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
        ui = std::make_unique<UiSystem>(engine, *device, Fonts());
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->SetReferenceResolution({float(width), float(height)});
        ui->SetScreen(width, height, 160);
        if (draw) {
            engine.SetRenderCallback([this] { ui->Draw(kClear); });
        }
        drawing = draw;
    }

    // One font library for the whole test program: finding fonts is slow.
    static FontLibrary& Fonts() {
        static FontLibrary fonts;
        return fonts;
    }

    void Frame() {
        input.BeginFrame();
        ui->DispatchInput(input);
        engine.Step();
        if (drawing) {
            device->EndFrame();
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    void Down(Vec2 p, int id = kMousePointer) { Send(InputEventType::PointerDown, p, id); }
    void Move(Vec2 p, int id = kMousePointer) { Send(InputEventType::PointerMove, p, id); }
    void Up(Vec2 p, int id = kMousePointer) { Send(InputEventType::PointerUp, p, id); }
    void Wheel(Vec2 p, float notches) {
        InputEvent e = InputEvent::Pointer(InputEventType::Wheel, kMousePointer, p);
        e.wheel = {0, notches};
        input.Inject(e);
    }
    // Press, a frame, release, a frame.
    void Tap(Vec2 p, int id = kMousePointer) {
        Down(p, id);
        Frame();
        Up(p, id);
        Frame();
    }
    // Presses at `from` and moves by `by` in `steps` frames, still holding.
    void DragHold(Vec2 from, Vec2 by, int steps, int id = 1) {
        Down(from, id);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Move(from + by * (float(i) / float(steps)), id);
            Frame();
        }
    }

    // A child of `parent` at `rect` from the parent's lower-left corner (its units).
    static SceneObject& Box(SceneObject& parent, std::string name, Rect rect) {
        SceneObject& object = parent.CreateChild(std::move(name));
        object.Layout().SetBoxFromBottomLeft(rect);
        return object;
    }
    SceneObject& Box(std::string name, Rect rect) { return Box(*canvasObject, std::move(name), rect); }

    Engine engine;
    Input input;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<UiSystem> ui;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

  private:
    void Send(InputEventType type, Vec2 p, int id) { input.Inject(InputEvent::Pointer(type, id, p)); }
    bool drawing = false;
};
