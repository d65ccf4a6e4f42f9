#include "platform/ui/Canvas.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

#include <algorithm>
#include <cmath>

void Canvas::SetReferenceResolution(Vec2 size) {
    referenceResolutionValue = size;
    Apply();
}

void Canvas::SetMatch(CanvasMatch mode, float widthOrHeight) {
    matchModeValue = mode;
    matchValue = std::clamp(widthOrHeight, 0.0f, 1.0f);
    Apply();
}

void Canvas::SetScreen(int width, int height, float dpi) {
    screenWidthValue = width;
    screenHeightValue = height;
    dpiValue = dpi;
    Apply();
}

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, CanvasMatch mode, float widthOrHeight) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
        return 1;
    }
    if (mode == CanvasMatch::ShorterSide) {
        return std::min(screen.x, screen.y) / std::min(reference.x, reference.y);
    }
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * widthOrHeight);
}

void Canvas::DrawOrder(const SceneObject& sceneRoot, std::vector<SceneObject*>& out) {
    auto order = [](const SceneObject* object) {
        const Canvas* canvas = object->GetComponent<Canvas>();
        return canvas ? canvas->sortingOrder() : 0;
    };
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (frames do not allocate).
    out.clear();
    for (std::size_t i = 0; i < sceneRoot.ChildCount(); ++i) {
        SceneObject* object = &sceneRoot.Child(i);
        auto place = out.end();
        while (place != out.begin() && order(*(place - 1)) > order(object)) {
            --place;
        }
        out.insert(place, object);
    }
}

void Canvas::Awake() {
    if (screenWidthValue > 0) {
        return;
    }
    if (Screen* screen = GetEngine().FindService<Screen>()) {
        SetScreen(screen->Width(), screen->Height(), screen->Dpi());
    }
}

void Canvas::Apply() {
    if (screenWidthValue <= 0 || screenHeightValue <= 0) {
        return;
    }
    SceneObject& object = Object();
    if (object.Parent() && !object.Parent()->IsSceneRoot()) {
        Log::Warning("Canvas on '" + object.Name() + "' is not on a top-level object: it is not laid out");
        return;
    }
    const Vec2 screen{float(screenWidthValue), float(screenHeightValue)};
    scaleFactorValue = ComputeScaleFactor(screen, referenceResolutionValue, matchModeValue, matchValue);
    LayoutRect& layout = object.Layout();
    layout.SetRootSize(screen * (1 / scaleFactorValue));
    layout.SetAnchorMin({0, 0});
    layout.SetAnchorMax({1, 1});
    layout.SetSizeDelta({0, 0});
    layout.SetAnchoredPosition({0, 0});
    layout.SetLocalScale({scaleFactorValue, scaleFactorValue, 1});
}
