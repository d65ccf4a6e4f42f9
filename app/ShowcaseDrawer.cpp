#include "app/ShowcaseDrawer.h"

#include "platform/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UiImage.h"

void ShowcaseDrawer::Draw(RenderDevice& device, const SceneObject& root, DrawColor clear) {
    device.BeginFrame(clear);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        DrawTree(device, root.Child(i));
    }
}

void ShowcaseDrawer::DrawTree(RenderDevice& device, const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    if (const UiImage* image = object.GetComponent<UiImage>(); image && image->Enabled()) {
        const RgbaColor c = image->color();
        device.FillRect(object.Layout().WorldRect(), {c.r, c.g, c.b, c.a});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        DrawTree(device, object.Child(i));
    }
}
