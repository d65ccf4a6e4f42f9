#include "export/Compositor.h"

#include "export/MergeKernel.h"
#include "export/ParallelFor.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSide = Compositor::kSide;
constexpr std::int64_t kCanvasLength = std::int64_t{kSide} * kSide;
constexpr int kBandRows = 8;
// Tints up to this size keep every canvas value finite however many parts are merged.
constexpr float kTameTint = 1 << 20;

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

Status CheckBase(const Texture& base) {
    if (Status decoded = CheckDecoded(base); !decoded) {
        return decoded;
    }
    if (base.width() != kSide || base.height() != kSide) {
        return MakeError("export: base picture " + PictureName(base) + " is " + SizeText(base) + ", not " +
                         std::to_string(kSide) + " x " + std::to_string(kSide));
    }
    return Status::Ok();
}

// The part's pixel array must hold every entry r * size + c the merge may read.
Status CheckPart(const Texture& part, int size) {
    if (Status decoded = CheckDecoded(part); !decoded) {
        return decoded;
    }
    std::int64_t entries = std::int64_t{part.width()} * part.height();
    if (size > 0 && entries < std::int64_t{size} * size) {
        return MakeError("export: part picture " + PictureName(part) + " is " + SizeText(part) +
                         ", too small for a side of " + std::to_string(size));
    }
    return Status::Ok();
}

RgbaColor TintFor(RgbaColor color) {
    return Compositor::IsWhite(color) ? RgbaColor::white : color;
}

bool IsTame(RgbaColor c) {
    auto tame = [](float v) { return v >= 0 && v <= kTameTint; };
    return tame(c.r) && tame(c.g) && tame(c.b) && tame(c.a);
}

bool IsDrawn(const CompositionLayer& layer) {
    return !layer.images.empty() && layer.images.front().enabled && layer.images.front().texture;
}

Result<MergeStep> PlanImage(const CompositionLayer& layer, std::size_t layerIndex, std::size_t j,
                            const PlacementLookup& placements) {
    const CompositionImage& image = layer.images[j];
    if (!image.texture) {
        return MakeError("export: layer " + layer.title + ": image " + std::to_string(j) + " has no picture");
    }
    std::optional<PlacementEntry> entry =
        placements(layer.title + "_" + std::to_string(layer.currentParts[j]));
    std::int64_t finishX = entry ? (*entry)[1] : 0;
    std::int64_t finishY = entry ? (*entry)[2] : 0;
    int size = Compositor::SideFromWidth(image.width);
    if (Status part = CheckPart(*image.texture, size); !part) {
        return MakeError(part.error());
    }
    // In 64 bits: the smallest side and the widest sizes entries stay exact.
    std::int64_t sideLeft = std::int64_t{kSide} - size;
    return MergeStep{image.texture, TintFor(image.color), sideLeft - finishX, sideLeft - finishY, size,
                     layerIndex};
}

Status PlanLayer(const CompositionLayer& layer, std::size_t layerIndex, const PlacementLookup& placements,
                 std::vector<MergeStep>& merges) {
    if (layer.images.size() > layer.currentParts.size()) {
        return MakeError("export: layer " + layer.title + " shows " + std::to_string(layer.images.size()) +
                         " images for " + std::to_string(layer.currentParts.size()) + " selected parts");
    }
    for (std::size_t j = 0; j < layer.images.size(); ++j) {
        Result<MergeStep> step = PlanImage(layer, layerIndex, j, placements);
        if (!step) {
            return MakeError(step.error());
        }
        merges.push_back(std::move(*step));
    }
    return Status::Ok();
}

Status CheckPlan(const CompositionPlan& plan) {
    if (!plan.base) {
        return MakeError("export: no base picture");
    }
    if (Status base = CheckBase(*plan.base); !base) {
        return base;
    }
    for (const MergeStep& step : plan.merges) {
        if (!step.texture) {
            return MakeError("export: a part image has no picture");
        }
        if (Status part = CheckPart(*step.texture, step.size); !part) {
            return part;
        }
    }
    return Status::Ok();
}

// A merge clipped to the canvas: the rows and columns it writes, and where its pixels are.
struct ClippedMerge {
    const uint8_t* pixels = nullptr;
    int bytesPerPixel = 4;
    TintTable tint;
    std::int64_t startX = 0, startY = 0, size = 0;
    int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
};

// Rows run 0..1023 (outside rows are never visited or have negative indices); column 0 is never
// written, so columns run 1..1023. A merge that lands nowhere keeps no rows (lastRow -1).
ClippedMerge Clip(const MergeStep& step) {
    ClippedMerge m;
    m.pixels = step.texture->Data();
    m.bytesPerPixel = step.texture->BytesPerPixel();
    m.tint = MergeKernel::MakeTable(step.tint);
    m.startX = step.startX;
    m.startY = step.startY;
    m.size = step.size;
    std::int64_t firstRow = std::max<std::int64_t>(step.startY, 0);
    std::int64_t lastRow = std::min<std::int64_t>(step.startY + step.size - 1, kSide - 1);
    std::int64_t firstColumn = std::max<std::int64_t>(step.startX, 1);
    std::int64_t lastColumn = std::min<std::int64_t>(step.startX + step.size - 1, kSide - 1);
    if (step.size <= 0 || firstRow > lastRow || firstColumn > lastColumn) {
        return m;
    }
    m.firstRow = static_cast<int>(firstRow);
    m.lastRow = static_cast<int>(lastRow);
    m.firstColumn = static_cast<int>(firstColumn);
    m.lastColumn = static_cast<int>(lastColumn);
    return m;
}

// The composition notes each canvas index among the last ten entries it writes.
void LogLastEntries(const std::vector<ClippedMerge>& merges) {
    constexpr int kTopRow = kSide - 1;
    for (const ClippedMerge& m : merges) {
        if (m.firstRow > kTopRow || m.lastRow < kTopRow) {
            continue;
        }
        for (int x = m.firstColumn; x <= m.lastColumn; ++x) {
            std::int64_t index = std::int64_t{kTopRow} * kSide + x;
            if (index > kCanvasLength - 10) {
                Log::Info(std::to_string(index));
            }
        }
    }
}

struct RenderJob {
    const uint8_t* base = nullptr;
    int baseBytesPerPixel = 4;
    TintTable baseTint;
    std::vector<ClippedMerge> merges;
    bool skipClearParts = false;
    // The first merge draws the base onto itself, square on the canvas: folded into the load.
    bool baseDrawnOntoItself = false;
    uint8_t* target = nullptr;
};

constexpr std::size_t kCanvasRowFloats = std::size_t{kSide} * 4;

// One band of canvas rows: part by part, so that each part's rows are read one after the other.
void RenderBand(const RenderJob& job, int firstRow, int endRow, float* canvas) {
    std::size_t baseStride = static_cast<std::size_t>(kSide) * job.baseBytesPerPixel;
    SkipClear skip[kBandRows];
    for (int y = firstRow; y < endRow; ++y) {
        float* row = canvas + (y - firstRow) * kCanvasRowFloats;
        MergeKernel::LoadRow(job.base + y * baseStride, job.baseBytesPerPixel, kSide, job.baseTint, row);
        if (job.baseDrawnOntoItself) {
            MergeKernel::DoubleAlpha(row + 4, kSide - 1); // column 0 is never drawn
        }
        skip[y - firstRow] = !job.skipClearParts                ? SkipClear::Never
                             : MergeKernel::Covered(row, kSide) ? SkipClear::OverCoveredCanvas
                                                                : SkipClear::OverNonzeroAlpha;
    }
    for (std::size_t i = job.baseDrawnOntoItself ? 1 : 0; i < job.merges.size(); ++i) {
        const ClippedMerge& m = job.merges[i];
        int count = m.lastColumn - m.firstColumn + 1;
        for (int y = std::max(firstRow, m.firstRow); y < std::min(endRow, m.lastRow + 1); ++y) {
            std::int64_t entry = (y - m.startY) * m.size + (m.firstColumn - m.startX);
            MergeKernel::BlendRow(m.pixels + entry * m.bytesPerPixel, m.bytesPerPixel, count, m.tint,
                                  skip[y - firstRow],
                                  canvas + (y - firstRow) * kCanvasRowFloats + 4 * m.firstColumn);
        }
    }
    for (int y = firstRow; y < endRow; ++y) {
        MergeKernel::StoreRow(canvas + (y - firstRow) * kCanvasRowFloats, kSide,
                              job.target + static_cast<std::size_t>(y) * kSide * 4);
    }
}

// Blending a pixel with itself keeps its colour (d - s is +0) and doubles its alpha (s.a + 0 + s.a),
// exactly, for the finite non-negative values of tame tints; a clear pixel takes itself. So a first
// merge of the base's own picture with the base's tint, covering the canvas square, is a doubling of
// alpha in every column it writes.
bool IsSquareSelfDraw(const CompositionPlan& plan) {
    if (plan.merges.empty()) {
        return false;
    }
    const MergeStep& first = plan.merges.front();
    return first.texture == plan.base && first.tint == plan.baseTint && first.size == kSide &&
           first.startX == 0 && first.startY == 0;
}

RenderJob MakeJob(const CompositionPlan& plan, uint8_t* target) {
    RenderJob job;
    job.base = plan.base->Data();
    job.baseBytesPerPixel = plan.base->BytesPerPixel();
    job.baseTint = MergeKernel::MakeTable(plan.baseTint);
    job.skipClearParts = IsTame(plan.baseTint);
    for (const MergeStep& step : plan.merges) {
        job.merges.push_back(Clip(step));
        job.skipClearParts = job.skipClearParts && IsTame(step.tint);
    }
    job.baseDrawnOntoItself = job.skipClearParts && IsSquareSelfDraw(plan);
    job.target = target;
    return job;
}

} // namespace

bool Compositor::IsWhite(RgbaColor c) {
    float r = c.r - 1, g = c.g - 1, b = c.b - 1, a = c.a - 1;
    return r * r + g * g + b * b + a * a < 9.99999944e-11f;
}

int Compositor::SideFromWidth(float width) {
    constexpr float kLimit = 2147483648.0f; // 2^31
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
                                         const PlacementLookup& placements) {
    std::optional<std::size_t> baseLayer = FindBase(layers);
    if (!baseLayer) {
        return MakeError("export: no layer shows a picture to serve as the base");
    }
    const CompositionImage& baseImage = layers[*baseLayer].images.front();
    if (Status base = CheckBase(*baseImage.texture); !base) {
        return MakeError(base.error());
    }
    CompositionPlan plan{*baseLayer, baseImage.texture, TintFor(baseImage.color), {}};
    for (std::size_t i = *baseLayer; i < layers.size(); ++i) {
        if (!IsDrawn(layers[i])) {
            continue;
        }
        if (Status layer = PlanLayer(layers[i], i, placements, plan.merges); !layer) {
            return MakeError(layer.error());
        }
    }
    return plan;
}

Result<Texture> Compositor::Render(const CompositionPlan& plan, unsigned threads) {
    if (Status checked = CheckPlan(plan); !checked) {
        return MakeError(checked.error());
    }
    Texture picture(kSide, kSide, TextureFormat::RGBA32, "avatar");
    RenderJob job = MakeJob(plan, picture.MutableData());
    LogLastEntries(job.merges);
    constexpr std::size_t kBands = kSide / kBandRows;
    // Each worker's band of canvas rows is made by that worker, uncleared: every row is loaded
    // before it is read.
    std::vector<std::unique_ptr<float[]>> canvasBands(ParallelFor::WorkerCount(kBands, threads));
    ParallelFor::Run(kBands, threads, [&](std::size_t band, unsigned worker) {
        std::unique_ptr<float[]>& canvas = canvasBands[worker];
        if (!canvas) {
            canvas = std::make_unique_for_overwrite<float[]>(kBandRows * kCanvasRowFloats);
        }
        int firstRow = static_cast<int>(band) * kBandRows;
        RenderBand(job, firstRow, firstRow + kBandRows, canvas.get());
    });
    return picture;
}

Result<Texture> Compositor::Compose(std::span<const CompositionLayer> layers,
                                    const PlacementLookup& placements, unsigned threads) {
    Result<CompositionPlan> plan = Plan(layers, placements);
    if (!plan) {
        return MakeError(plan.error());
    }
    return Render(*plan, threads);
}
