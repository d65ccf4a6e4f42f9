#pragma once
// CompositorReference: the avatar composition written the plain way, step by step as the export
// describes it: whole float pixel arrays read from the textures, colorize in place, Merge pixel by
// pixel with the canvas as the source. Slow and obvious; the tests hold Compositor to it. It expects
// valid data (a usable 1024 × 1024 base, large enough parts, enough part numbers).

#include "export/Compositor.h"

#include <optional>
#include <span>
#include <vector>

class CompositorReference {
  public:
    // The picture, or none when no layer can serve as base.
    static std::optional<Texture> Compose(std::span<const CompositionLayer> layers,
                                          const PlacementLookup& placements);

    static std::vector<RgbaColor>& colorize(std::vector<RgbaColor>& pixels, RgbaColor color);
    static std::vector<RgbaColor>& Merge(std::vector<RgbaColor>& sourcePixels,
                                         const std::vector<RgbaColor>& destinationPixels, int finishX,
                                         int finishY, int size);
    static bool IsWhite(RgbaColor color);
};

// Index of the first byte where two pictures of the same size and format differ, or -1.
long FirstDifference(const Texture& a, const Texture& b);
