#include "platform/ui/UiSystem.h"

#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"

UiSystem::UiSystem(Engine& engine, RenderDevice& device, FontLibrary& fonts)
    : engine(engine), device(device), shaper(fonts), renderer(device, shaper, rasterizer),
      events(engine.Root()) {
    engine.Provide(this);
}

UiSystem::~UiSystem() {
    if (engine.FindService<UiSystem>() == this) {
        engine.Provide<UiSystem>(nullptr);
    }
}

void UiSystem::SetScreen(int width, int height, float dpi) {
    screenWidth = width;
    screenHeight = height;
    screenDpi = dpi;
    events.SetDragThreshold(EventSystem::DragThresholdFor(dpi));
    events.SetMinimumTouchSide(EventSystem::MinimumTouchSideFor(dpi));
    ApplyScreen();
}

void UiSystem::DispatchInput(const Input& input) {
    ApplyScreen();
    events.Dispatch(input.FrameEvents());
}

void UiSystem::Draw(DrawColor clear) {
    ApplyScreen();
    device.BeginFrame(clear);
    renderer.Draw(engine.Root());
}

void UiSystem::DecodeShown() {
    ApplyScreen();
    renderer.DecodeShown(engine.Root());
}

SceneObject* UiSystem::HitTest(Vec2 screenPixel) const {
    return events.HitTest(screenPixel);
}

void UiSystem::ApplyScreen() {
    int width = screenWidth, height = screenHeight;
    if (width <= 0 || height <= 0) {
        const PixelSize size = device.ScreenSize(); // until the front end says otherwise
        width = size.width;
        height = size.height;
    }
    SceneObject& root = engine.Root();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        Canvas* canvas = root.Child(i).GetComponent<Canvas>();
        if (canvas && (canvas->screenWidth() != width || canvas->screenHeight() != height ||
                       canvas->dpi() != screenDpi)) {
            canvas->SetScreen(width, height, screenDpi);
        }
    }
}
