/*
 * Turns avatar layers into a list of merge steps in canvas coordinates, then has CanvasRenderer
 * draw it. Both planners find the base layer first, since PlanMerges starts there; it passes each
 * drawn layer to PlanLayer, which appends one PlanImage result per image, so plan.merges ends up
 * in drawing order. The first error ends the planning and reaches the caller in place of a plan.
 * No state is kept between calls: the plan carries everything Render needs, and Render checks it
 * again before drawing.
 */
#include "export/Compositor.h"

#include "export/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSide = Compositor::kSide;

std::string SizeText(const Texture& texture) {
    return std::to_string(texture.width()) + " x " + std::to_string(texture.height());
}

std::string PictureName(const Texture& texture) {
    return texture.name().empty() ? std::string("(unnamed)") : texture.name();
}

Status CheckDecoded(const Texture& texture) {
    if (Status decoded = texture.EnsureDecoded(); !decoded) {
        return MakeError("export: picture " + PictureName(texture) + " is unreadable: " + decoded.error());
    }
    return Status::Ok();
}

// The size must match exactly because the renderer loads kSide rows of kSide pixels from the base
// with no bounds test of its own.
Status CheckBase(const Texture& base, PlanChecks checks) {
    if (checks == PlanChecks::Decoded) {
        AM_TRY(CheckDecoded(base));
    }
    if (base.width() != kSide || base.height() != kSide) {
        return MakeError("export: base picture " + PictureName(base) + " is " + SizeText(base) + ", not " +
                         std::to_string(kSide) + " x " + std::to_string(kSide));
    }
    return Status::Ok();
}

// The part's pixel array must hold every entry r * size + c the merge may read.
Status CheckPart(const Texture& part, int size, PlanChecks checks = PlanChecks::Decoded) {
    if (checks == PlanChecks::Decoded) {
        AM_TRY(CheckDecoded(part));
    }
    // Only the pixel count matters, not the shape: a 256 x 64 part passes for side 128, as both
    // give 16384, and is then read as rows of 128. The products are 64-bit because a side of 46341
    // already squares past the int range.
    std::int64_t entries = std::int64_t{part.width()} * part.height();
    // A side of 0 or less reads no pixels, so it passes with any picture. Without the first test
    // the smallest int would square to 2^62 and be refused.
    if (size > 0 && entries < std::int64_t{size} * size) {
        return MakeError("export: part picture " + PictureName(part) + " is " + SizeText(part) +
                         ", too small for a side of " + std::to_string(size));
    }
    return Status::Ok();
}

// Near-white becomes exactly white. The base and the merge steps both get their tint here, so a
// base and its own first image carry equal tints, which the renderer's test for a self-draw
// compares.
RgbaColor TintFor(RgbaColor color) {
    return Compositor::IsWhite(color) ? RgbaColor::white : color;
}

// The first image decides for the whole layer, so a later image is drawn even if it is disabled.
// FindBase ignores the enabled flag, so a layer can supply the base and still be skipped here.
bool IsDrawn(const CompositionLayer& layer) {
    return !layer.images.empty() && layer.images.front().enabled && layer.images.front().texture;
}

Result<MergeStep> PlanImage(const CompositionLayer& layer, std::size_t layerIndex, std::size_t j,
                            const PlacementLookup& placements, PlanChecks checks) {
    const CompositionImage& image = layer.images[j];
    if (!image.texture) {
        return MakeError("export: layer " + layer.title + ": image " + std::to_string(j) + " has no picture");
    }
    // Title "hair" with part 12 looks up "hair_12". PlanLayer has already made sure that
    // currentParts has a j-th number. Without an entry both distances are 0 and the part sits
    // flush with the right and top edges.
    std::optional<PlacementEntry> entry =
        placements(layer.title + "_" + std::to_string(layer.currentParts[j]));
    std::int64_t finishX = entry ? (*entry)[1] : 0;
    std::int64_t finishY = entry ? (*entry)[2] : 0;
    int size = Compositor::SideFromWidth(image.width);
    AM_TRY(CheckPart(*image.texture, size, checks));
    // In 64 bits: the smallest side and the widest sizes entries stay exact.
    std::int64_t sideLeft = std::int64_t{kSide} - size;
    // Side 256 with distances 100 and 50 gives startX 1024 - 256 - 100 = 668 and startY 718:
    // columns 668..923 and rows 718..973, leaving 100 columns free at the right and 50 rows at the
    // top.
    return MergeStep{image.texture, TintFor(image.color), sideLeft - finishX, sideLeft - finishY, size,
                     layerIndex};
}

Status PlanLayer(const CompositionLayer& layer, std::size_t layerIndex, const PlacementLookup& placements,
                 PlanChecks checks, std::vector<MergeStep>& merges) {
    // Surplus part numbers are ignored, but a surplus image would index past the end of
    // currentParts in PlanImage.
    if (layer.images.size() > layer.currentParts.size()) {
        return MakeError("export: layer " + layer.title + " shows " + std::to_string(layer.images.size()) +
                         " images for " + std::to_string(layer.currentParts.size()) + " selected parts");
    }
    for (std::size_t j = 0; j < layer.images.size(); ++j) {
        AM_TRY_ASSIGN(MergeStep step, PlanImage(layer, layerIndex, j, placements, checks));
        merges.push_back(std::move(step));
    }
    return Status::Ok();
}

// Repeats the checks with decoding, since a plan made with SizesOnly has not had its pictures
// decoded by the planner. The null tests come before the pointers are followed.
Status CheckPlan(const CompositionPlan& plan) {
    if (!plan.base) {
        return MakeError("export: no base picture");
    }
    AM_TRY(CheckBase(*plan.base, PlanChecks::Decoded));
    for (const MergeStep& step : plan.merges) {
        if (!step.texture) {
            return MakeError("export: a part image has no picture");
        }
        AM_TRY(CheckPart(*step.texture, step.size));
    }
    return Status::Ok();
}

// Every image of every drawn layer from the plan's base layer on.
Status PlanMerges(std::span<const CompositionLayer> layers, const PlacementLookup& placements,
                  PlanChecks checks, CompositionPlan& plan) {
    // Starting at the base layer loses nothing: the layers before it have no picture in their
    // first image, so IsDrawn would refuse them too.
    for (std::size_t i = plan.baseLayer; i < layers.size(); ++i) {
        if (!IsDrawn(layers[i])) {
            continue;
        }
        AM_TRY(PlanLayer(layers[i], i, placements, checks, plan.merges));
    }
    return Status::Ok();
}

} // namespace

bool Compositor::IsWhite(RgbaColor c) {
    float r = c.r - 1, g = c.g - 1, b = c.b - 1, a = c.a - 1;
    // Alpha counts like the colours. One channel at 0.999995 gives about 2.5e-11 and is white; at
    // 0.9999 it gives about 1e-8 and is not. A NaN channel fails the comparison.
    return r * r + g * g + b * b + a * a < 9.99999944e-11f;
}

int Compositor::SideFromWidth(float width) {
    constexpr float kLimit = 2147483648.0f; // 2^31
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // Casting such values to int would be undefined. Within the range, 300.9 gives 300 and -0.5
    // gives 0.
    if (!(width >= -kLimit && width < kLimit)) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(width);
}

std::optional<std::size_t> Compositor::FindBase(std::span<const CompositionLayer> layers) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].images.empty() && layers[i].images.front().texture) {
            return i;
        }
    }
    return std::nullopt;
}

Result<CompositionPlan> Compositor::Plan(std::span<const CompositionLayer> layers,
                                         const PlacementLookup& placements, PlanChecks checks) {
    std::optional<std::size_t> baseLayer = FindBase(layers);
    if (!baseLayer) {
        return MakeError("export: no layer shows a picture to serve as the base");
    }
    const CompositionImage& baseImage = layers[*baseLayer].images.front();
    AM_TRY(CheckBase(*baseImage.texture, checks));
    // The base layer's first image is not used up here: if enabled, it returns as the first merge
    // step with the same texture.
    CompositionPlan plan{*baseLayer, baseImage.texture, TintFor(baseImage.color), {}};
    AM_TRY(PlanMerges(layers, placements, checks, plan));
    return plan;
}

Result<CompositionPlan> Compositor::PlanOnClearCanvas(std::span<const CompositionLayer> layers,
                                                      const PlacementLookup& placements, PlanChecks checks) {
    auto canvas = std::make_shared<const Texture>(kSide, kSide, TextureFormat::RGBA32, "clear canvas");
    CompositionPlan plan{0, std::move(canvas), RgbaColor::white, {}};
    std::optional<std::size_t> first = FindBase(layers);
    // Unlike in Plan, finding no base is no error: the plan keeps its empty merge list.
    if (!first) {
        return plan;
    }
    plan.baseLayer = *first;
    AM_TRY(PlanMerges(layers, placements, checks, plan));
    return plan;
}

Result<Texture> Compositor::Render(const CompositionPlan& plan, unsigned threads,
                                   std::vector<std::int64_t>* lastEntries) {
    AM_TRY(CheckPlan(plan));
    return CanvasRenderer::Render(plan, threads, lastEntries);
}

Result<Texture> Compositor::Compose(std::span<const CompositionLayer> layers,
                                    const PlacementLookup& placements, unsigned threads) {
    // Plans with the default checks, so the pictures are decoded on the calling thread, and Render
    // gets no list, so the last entries go to the log.
    AM_TRY_ASSIGN(CompositionPlan plan, Plan(layers, placements));
    return Render(plan, threads);
}
