#pragma once
// LayerSnapshot: the avatar's drawable layers as the composition reads them: each layer's title,
// selected part numbers and on-screen part images in list order, with their textures (shared, not
// copied), enabled flags, the colours stored for their colour tags and their layout widths. A
// snapshot keeps the textures alive while the export waits between its steps.

#include "export/Compositor.h"

#include <span>
#include <string>
#include <vector>

class Layer;
class UiImage;

class LayerSnapshot {
  public:
    // The layer can give the base: it exists and its first image has a sprite with a texture
    // (enabled or not).
    static bool UsableAsBase(const Layer* layer);
    // A missing layer reads as one without images.
    static CompositionLayer Read(const Layer* layer);
    static std::vector<CompositionLayer> Read(std::span<Layer* const> layers);
    // The key of the image's colour: its sprite's name on a multiselect layer, else the layer's tag.
    static std::string ColorTag(const Layer& layer, const UiImage& image);
};
