#pragma once
// SceneRenderer: draws the scene's interface through the RenderDevice: the top-level objects in canvas
// order, each tree in hierarchy order (an object's graphics in component order, then its children, so
// later children cover earlier ones), skipping inactive objects and disabled graphics, clipping to
// every enclosing mask and leaving out what lies outside the clip. A CachedPicture's subtree is drawn
// as one picture the device keeps.

#include "platform/base/Geometry.h"
#include "platform/ui/UiTextureCache.h"

#include <vector>

class RenderDevice;
class SceneObject;
class Texture;
class TextRasterizer;
class TextShaper;
struct UiDrawContext;

class SceneRenderer {
  public:
    SceneRenderer(RenderDevice& device, TextShaper& shaper, TextRasterizer& rasterizer);

    // Draws inside the device's current frame (between BeginFrame and EndFrame). The pictures it
    // shows that still wait for their decode are decoded together (DecodeShown) before the first of
    // them is drawn.
    void Draw(const SceneObject& sceneRoot);
    // Decodes at once, over the cores, every picture a Draw now would show that is not decoded yet,
    // so that drawing does not decode them one after another.
    void DecodeShown(const SceneObject& sceneRoot);
    UiTextureCache& Textures() { return textures; }
    // Graphics drawn by the last Draw (those culled or clipped away are not counted).
    int GraphicsDrawn() const { return graphicsDrawn; }

  private:
    void DrawTree(const SceneObject& object, UiDrawContext& context);
    void DrawGraphics(const SceneObject& object, UiDrawContext& context);
    void CollectUndecoded(const SceneObject& object, const Rect& clip);

    RenderDevice& device;
    TextShaper& shaper;
    TextRasterizer& rasterizer;
    UiTextureCache textures;
    std::vector<SceneObject*> roots;       // reused, so frames do not allocate
    std::vector<SceneObject*> decodeRoots; // DecodeShown's own: it may run in the middle of a Draw
    std::vector<const Texture*> undecoded;
    int graphicsDrawn = 0;
    const SceneObject* drawnRoot = nullptr; // during a Draw
    bool shownDecoded = false;              // this Draw has run DecodeShown
};
