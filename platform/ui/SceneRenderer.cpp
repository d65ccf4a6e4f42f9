#include "platform/ui/SceneRenderer.h"

#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiImage.h"

SceneRenderer::SceneRenderer(RenderDevice& device, TextShaper& shaper, TextRasterizer& rasterizer)
    : device(device), shaper(shaper), rasterizer(rasterizer), textures(device) {}

void SceneRenderer::Draw(const SceneObject& sceneRoot) {
    DecodeShown(sceneRoot);
    const PixelSize screen = device.ScreenSize();
    UiDrawContext context{
        device, textures, shaper, rasterizer, {0, 0, float(screen.width), float(screen.height)}};
    graphicsDrawn = 0;
    Canvas::DrawOrder(sceneRoot, roots);
    for (SceneObject* root : roots) {
        DrawTree(*root, context);
    }
    textures.ReleaseUnused();
}

void SceneRenderer::DecodeShown(const SceneObject& sceneRoot) {
    const PixelSize screen = device.ScreenSize();
    undecoded.clear();
    Canvas::DrawOrder(sceneRoot, roots);
    for (SceneObject* root : roots) {
        CollectUndecoded(*root, {0, 0, float(screen.width), float(screen.height)});
    }
    if (!undecoded.empty()) {
        Texture::DecodeAll(undecoded);
    }
}

// The same walk as DrawTree's, noting only the undecoded pictures of images that would be drawn.
void SceneRenderer::CollectUndecoded(const SceneObject& object, const Rect& outerClip) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    Rect clip = outerClip;
    if (const RectMask* mask = RectMask::On(object)) {
        clip = UiGeometry::Intersection(outerClip, mask->ScreenRect());
        if (UiGeometry::IsEmpty(clip)) {
            return;
        }
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* image = dynamic_cast<const UiImage*>(&object.ComponentAt(i));
        const Sprite* sprite = image ? image->sprite().get() : nullptr;
        const Texture* texture = sprite ? sprite->texture().get() : nullptr;
        if (texture && !texture->IsDecoded() && image->Enabled() && image->IsShownIn(clip)) {
            undecoded.push_back(texture);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectUndecoded(object.Child(i), clip);
    }
}

void SceneRenderer::DrawTree(const SceneObject& object, UiDrawContext& context) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    const Rect outerClip = context.clip;
    const RectMask* mask = RectMask::On(object);
    if (mask) {
        context.clip = UiGeometry::Intersection(outerClip, mask->ScreenRect());
        if (UiGeometry::IsEmpty(context.clip)) {
            context.clip = outerClip;
            return; // nothing under this mask can show
        }
        device.PushClip(context.clip);
    }
    const CachedPicture* cached = CachedPicture::On(object);
    if (cached) {
        const Rect area = UiGeometry::Intersection(context.clip, cached->ScreenRect());
        if (UiGeometry::IsEmpty(area)) {
            if (mask) {
                device.PopClip();
            }
            context.clip = outerClip;
            return;
        }
        context.clip = area;
        device.BeginKeptPicture(cached->PictureId(), area);
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->Enabled() && graphic->Draw(context)) {
            ++graphicsDrawn;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        DrawTree(object.Child(i), context);
    }
    if (cached) {
        device.EndKeptPicture();
    }
    if (mask) {
        device.PopClip();
    }
    context.clip = outerClip;
}
