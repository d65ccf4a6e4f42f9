#pragma once
// ShowcaseDrawer: draws the scene's images as filled rectangles in hierarchy order. It stands in
// for the interface layer's drawing until that is wired into the app.

#include "platform/render/RenderTypes.h"

class RenderDevice;
class SceneObject;

class ShowcaseDrawer {
  public:
    // Begins the frame with `clear`, then fills every active, enabled image's rectangle.
    static void Draw(RenderDevice& device, const SceneObject& root, DrawColor clear);

  private:
    static void DrawTree(RenderDevice& device, const SceneObject& object);
};
