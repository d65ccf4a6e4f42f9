#pragma once
// CompositorPictures: small builders for the composition tests: solid and seeded noise pictures,
// images and layers, a sizes table, and 8-bit pixel reads.

#include "export/Compositor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CompositorPictures {
  public:
    static std::shared_ptr<Texture> Solid(int width, int height, Color32 color,
                                          TextureFormat format = TextureFormat::RGBA32);
    // Seeded noise in runs of eight pixels that are fully transparent, opaque or of random alpha,
    // with random colour everywhere (also under zero alpha). `clearShare` of 256 runs are transparent.
    static std::shared_ptr<Texture> Noise(int width, int height, uint32_t seed, int clearShare = 90,
                                          TextureFormat format = TextureFormat::RGBA32);

    static CompositionImage Image(std::shared_ptr<Texture> texture, float width,
                                  RgbaColor color = RgbaColor::white, bool enabled = true);
    static PlacementLookup Table(std::map<std::string, PlacementEntry> entries);

    static Color32 At(const Texture& texture, int x, int y);
};
