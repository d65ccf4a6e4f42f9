#include "platform/ui/SceneRenderer.h"

#include "platform/pictures/Texture.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CachedPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiGeometry.h"

SceneRenderer::SceneRenderer(RenderDevice& device, TextShaper& shaper, TextRasterizer& rasterizer)
    : device(device), shaper(shaper), rasterizer(rasterizer), textures(device) {}

void SceneRenderer::Draw(const SceneObject& sceneRoot) {
    // Most frames show only decoded pictures: the walk that gathers the waiting ones runs when the
    // draw meets the first of them, before it is drawn (DrawGraphics).
    drawnRoot = &sceneRoot;
    shownDecoded = false;
    const PixelSize screen = device.ScreenSize();
    UiDrawContext context{
        device, textures, shaper, rasterizer, {0, 0, float(screen.width), float(screen.height)}};
    graphicsDrawn = 0;
    Canvas::DrawOrder(sceneRoot, roots);
    for (SceneObject* root : roots) {
        DrawTree(*root, context);
    }
    textures.ReleaseUnused();
    drawnRoot = nullptr;
}

void SceneRenderer::DecodeShown(const SceneObject& sceneRoot) {
    const PixelSize screen = device.ScreenSize();
    undecoded.clear();
    Canvas::DrawOrder(sceneRoot, decodeRoots);
    for (SceneObject* root : decodeRoots) {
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
        const auto* graphic = dynamic_cast<const Graphic*>(&object.ComponentAt(i));
        const Texture* texture = graphic ? graphic->PictureAwaitingDecode() : nullptr;
        if (texture && graphic->Enabled() && graphic->IsShownIn(clip)) {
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
    DrawGraphics(object, context);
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

void SceneRenderer::DrawGraphics(const SceneObject& object, UiDrawContext& context) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (!graphic || !graphic->Enabled()) {
            continue;
        }
        // The first waiting picture this frame shows: decode it with every other one the frame
        // shows, together, rather than one by one as the draw reaches them.
        if (!shownDecoded && graphic->PictureAwaitingDecode() && graphic->IsShownIn(context.clip)) {
            shownDecoded = true;
            DecodeShown(*drawnRoot);
        }
        if (graphic->Draw(context)) {
            ++graphicsDrawn;
        }
    }
}
