#pragma once
// UiDrawContext: what a graphic needs while the SceneRenderer draws it: the device, the texture cache,
// the text engine and the clip in force (the screen cut by every enclosing mask).

#include "platform/base/Geometry.h"

class RenderDevice;
class TextRasterizer;
class TextShaper;
class UiTextureCache;

struct UiDrawContext {
    RenderDevice& device;
    UiTextureCache& textures;
    TextShaper& shaper;
    TextRasterizer& rasterizer;
    Rect clip; // screen pixels
};
