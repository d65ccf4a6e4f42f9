#pragma once
// Compositor: the exported avatar picture, composed in memory from the part pictures of the avatar's
// drawable layers, without the scene. The first layer whose image has a picture gives the 1024 × 1024
// base; then every image of every drawn layer from the base layer on (the base's own first image
// included) is tinted with its colour and blended onto it where the sizes table places it.
//
// Plan() reads the layers and checks the data (the export task waits between its steps and can
// count them from the plan); Render() then draws the whole plan at once, row by row and over cores,
// holding only a float row per worker and the 8-bit result, with the very numbers that merging
// whole float pixel arrays one part after another gives. Call both on the frame thread.

#include "platform/base/Result.h"
#include "platform/base/RgbaColor.h"
#include "platform/pictures/Texture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One on-screen image of a layer, as the composition reads it.
struct CompositionImage {
    // The texture of the image's sprite (shared, not copied); null when the image has no sprite or
    // the sprite no texture.
    std::shared_ptr<const Texture> texture;
    // Only a layer's first image is asked: a layer whose first image is disabled is not drawn.
    bool enabled = true;
    // The colour stored for the image's colour tag (white when none is).
    RgbaColor color = RgbaColor::white;
    // The width of the image's layout rectangle; truncated toward zero it is the part's side length.
    float width = 0;
};

// One entry of the drawable layers, in drawing order. A missing layer is one without images.
struct CompositionLayer {
    std::string title;
    // The selected part numbers: the j-th image is placed by the sizes entry of the j-th number.
    std::vector<std::int32_t> currentParts;
    std::vector<CompositionImage> images;
};

// A sizes table entry: {unused, distance from the right edge, distance from the top edge}.
using PlacementEntry = std::array<std::int32_t, 3>;
// Finds the entry for a key "title_part"; none when the table has no such key.
using PlacementLookup = std::function<std::optional<PlacementEntry>(std::string_view key)>;

// One part image to blend: its square covers columns startX .. startX + size - 1 and rows
// startY .. startY + size - 1 of the canvas (rows counted from the bottom).
struct MergeStep {
    std::shared_ptr<const Texture> texture;
    RgbaColor tint = RgbaColor::white; // white when the image's colour passes the white test
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    int size = 0; // 0 or less draws nothing
    std::size_t layer = 0;
};

struct CompositionPlan {
    std::size_t baseLayer = 0;
    std::shared_ptr<const Texture> base;
    RgbaColor baseTint = RgbaColor::white;
    // In drawing order: one step per image of every drawn layer.
    std::vector<MergeStep> merges;
};

// What a plan checks of the pictures: their sizes and that they decode (decoding them on the
// calling thread), or their sizes only, as their headers tell them, for a caller that decodes the
// pictures elsewhere and renders there (Render's checks then find an unreadable one).
enum class PlanChecks { Decoded, SizesOnly };

class Compositor {
  public:
    static constexpr int kSide = 1024;

    // A colour counts as white when its squared distance from opaque white is below (1e-5)².
    static bool IsWhite(RgbaColor color);
    // The side length an image width gives: truncated toward zero; NaN and widths beyond the 32-bit
    // range give the smallest 32-bit value (nothing is drawn), as the processor's conversion does.
    static int SideFromWidth(float width);
    // The first layer whose first image has a picture, enabled or not; none when no layer has one.
    static std::optional<std::size_t> FindBase(std::span<const CompositionLayer> layers);

    // The base and the merge steps. Fails, naming the layer or picture, when no layer can give a base,
    // the base is not 1024 × 1024, a picture failed to decode, a drawn image has no picture, a layer
    // has more images than selected parts, or a part picture has fewer than size × size pixels.
    static Result<CompositionPlan> Plan(std::span<const CompositionLayer> layers,
                                        const PlacementLookup& placements,
                                        PlanChecks checks = PlanChecks::Decoded);
    // The 1024 × 1024 RGBA picture, each channel clamped to 0..1 and rounded to 8 bits. `threads` 0
    // uses every core. Fails like Plan when a picture changed since the plan was made or does not
    // decode. Canvas entries among the last ten that a part reaches are written to the log, in drawing
    // order, or put into `lastEntries` when given (a render off the frame thread, which cannot log).
    // Off the frame thread every picture of the plan must be decoded already.
    static Result<Texture> Render(const CompositionPlan& plan, unsigned threads = 0,
                                  std::vector<std::int64_t>* lastEntries = nullptr);
    // The plan with a fully transparent 1024 × 1024 canvas as the base: every drawn layer from the
    // first one with a picture on is blended onto it (given the layers without the background, the
    // avatar on a clear background). No layer with a picture gives a clear picture.
    static Result<CompositionPlan> PlanOnClearCanvas(std::span<const CompositionLayer> layers,
                                                     const PlacementLookup& placements,
                                                     PlanChecks checks = PlanChecks::Decoded);
    // Plan, then Render.
    static Result<Texture> Compose(std::span<const CompositionLayer> layers,
                                   const PlacementLookup& placements, unsigned threads = 0);
};
