#include "export/CanvasRenderer.h"

#include "export/MergeKernel.h"
#include "platform/base/Log.h"
#include "platform/threads/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = Compositor::kSide;
constexpr std::int64_t kCanvasLength = std::int64_t{kSide} * kSide;
constexpr int kBandRows = 8;
constexpr std::size_t kCanvasRowFloats = std::size_t{kSide} * 4;
// Tints up to this size keep every canvas value finite however many parts are merged.
constexpr float kTameTint = 1 << 20;

// A tint of -0 is not: it turns alphas into -0, which the shortcuts' bit tests would take for
// nonzero while the blend rightly treats them as 0.
bool IsTame(RgbaColor c) {
    auto tame = [](float v) { return !std::signbit(v) && v <= kTameTint; };
    return tame(c.r) && tame(c.g) && tame(c.b) && tame(c.a);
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

// The composition notes each canvas index among the last ten entries it writes: in the log, or in
// `lastEntries` for a render off the frame thread.
void LastEntries(const std::vector<ClippedMerge>& merges, std::vector<std::int64_t>* lastEntries) {
    constexpr int kTopRow = kSide - 1;
    for (const ClippedMerge& m : merges) {
        if (m.firstRow > kTopRow || m.lastRow < kTopRow) {
            continue;
        }
        for (int x = m.firstColumn; x <= m.lastColumn; ++x) {
            std::int64_t index = std::int64_t{kTopRow} * kSide + x;
            if (index <= kCanvasLength - 10) {
                continue;
            }
            if (lastEntries) {
                lastEntries->push_back(index);
            } else {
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

Texture CanvasRenderer::Render(const CompositionPlan& plan, unsigned threads,
                               std::vector<std::int64_t>* lastEntries) {
    // Every row is stored whole by the band that draws it.
    Texture picture = Texture::ForOverwrite(kSide, kSide, TextureFormat::RGBA32, "avatar");
    RenderJob job = MakeJob(plan, picture.MutableData());
    LastEntries(job.merges, lastEntries);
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
