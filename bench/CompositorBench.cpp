// Benchmarks of the export's stages on the bench avatar (a base and ten tinted parts of about
// 1024 × 1024): the composition against the memory traffic it cannot avoid, the plain full-array
// composition, PNG encoding at the export's settings against libpng's defaults, and decoding.

#include "bench/BenchScene.h"
#include "export/Compositor.h"
#include "export/ParallelPngEncoder.h"
#include "export/PictureDecoder.h"
#include "export/tests/CompositorReference.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/threads/ParallelFor.h"
#include "platform/threads/UsableCpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

struct Scene {
    BenchCase scene = BenchScene::DefaultCase();
    std::shared_ptr<const Texture> base;
    std::vector<std::shared_ptr<const Texture>> parts;
    std::vector<CompositionLayer> layers;
    PlacementLookup placements;
    CompositionPlan plan;
    Texture picture;
    std::vector<std::vector<uint8_t>> files; // base and parts as PNG
};

const Scene& TheScene() {
    static const Scene scene = [] {
        Log::SetQuiet(true);
        Scene s;
        s.base = std::make_shared<const Texture>(BenchScene::MakeBase());
        for (std::size_t k = 0; k < s.scene.parts.size(); ++k) {
            s.parts.push_back(std::make_shared<const Texture>(BenchScene::MakePart(k)));
        }
        s.layers = BenchScene::Layers(s.scene, s.base, s.parts);
        s.placements = BenchScene::Placements(s.scene);
        s.plan = *Compositor::Plan(s.layers, s.placements);
        s.picture = *Compositor::Render(s.plan, 1);
        s.files.push_back(*ImageCodec::EncodePng(*s.base));
        for (const auto& part : s.parts) {
            s.files.push_back(*ImageCodec::EncodePng(*part));
        }
        return s;
    }();
    return scene;
}

unsigned Threads(const benchmark::State& state) {
    return state.range(0) == 0 ? UsableCpus::Count() : static_cast<unsigned>(state.range(0));
}

// The part of a merge that lands on the canvas: rows y0..y1, columns x0..x1, and where its bytes are.
struct Span {
    const uint8_t* pixels;
    int bytesPerPixel;
    int64_t startX, startY, size;
    int y0, y1, x0, x1;
};

// The base drawn onto itself square on the canvas is folded into reading the base: no part to read.
bool IsBaseOntoItself(const CompositionPlan& plan, const MergeStep& m) {
    return m.texture == plan.base && m.startX == 0 && m.startY == 0 && m.size == 1024;
}

std::vector<Span> Spans(const CompositionPlan& plan) {
    std::vector<Span> spans;
    for (const MergeStep& m : plan.merges) {
        Span s{m.texture->Data(), m.texture->BytesPerPixel(), m.startX, m.startY, m.size, 0, -1, 0, -1};
        s.y0 = static_cast<int>(std::max<int64_t>(m.startY, 0));
        s.y1 = static_cast<int>(std::min<int64_t>(m.startY + m.size - 1, 1023));
        s.x0 = static_cast<int>(std::max<int64_t>(m.startX, 1));
        s.x1 = static_cast<int>(std::min<int64_t>(m.startX + m.size - 1, 1023));
        if (m.size > 0 && s.y0 <= s.y1 && s.x0 <= s.x1 && !IsBaseOntoItself(plan, m)) {
            spans.push_back(s);
        }
    }
    return spans;
}

// Bytes the composition must read (base, the landing part of every part) and write (the picture).
int64_t TouchedBytes(const CompositionPlan& plan) {
    int64_t bytes = 2 * int64_t{1024} * 1024 * 4;
    for (const Span& s : Spans(plan)) {
        bytes += int64_t{s.y1 - s.y0 + 1} * (s.x1 - s.x0 + 1) * s.bytesPerPixel;
    }
    return bytes;
}

void BM_Compose(benchmark::State& state) {
    const Scene& s = TheScene();
    unsigned threads = Threads(state);
    for (auto _ : state) {
        Result<Texture> picture = Compositor::Render(s.plan, threads);
        benchmark::DoNotOptimize(picture.ok());
    }
    state.SetBytesProcessed(state.iterations() * TouchedBytes(s.plan));
    state.counters["threads"] = threads;
}

// The bound is built as the kernels are: for the same processor levels, picked at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define AM_BOUND_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define AM_BOUND_CLONES
#endif

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// to[i] |= from[i], sixteen bytes at a time in vector registers (as fast at -O2 as at -O3, like the
// kernels): the least that reading a part's row onto the canvas row can cost.
AM_BOUND_CLONES
void OrRow(const uint8_t* from, std::size_t count, uint8_t* to) {
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        for (std::size_t k = 0; k < 64; k += 16) {
            Bytes16 a, b;
            std::memcpy(&a, from + i + k, 16);
            std::memcpy(&b, to + i + k, 16);
            b |= a;
            std::memcpy(to + i + k, &b, 16);
        }
    }
    for (; i < count; ++i) {
        to[i] |= from[i];
    }
}

// The rows the renderer draws together.
constexpr int kBoundBandRows = 8;

// The same bytes streamed with nothing computed: every output row is the base row OR-ed with the
// landing spans of the parts, over the same bands of rows on the same number of threads, in code
// vectorised as the kernels are (same flags, same processor levels). The renderer's float rows
// (16 bytes a pixel) stay in cache; this bound moves only the 8-bit pictures.
void BM_ReadWriteBound(benchmark::State& state) {
    const Scene& s = TheScene();
    unsigned threads = Threads(state);
    std::vector<Span> spans = Spans(s.plan);
    std::vector<uint8_t> output(size_t{1024} * 1024 * 4);
    const uint8_t* base = s.base->Data();
    constexpr std::size_t kBands = 1024 / kBoundBandRows;
    for (auto _ : state) {
        ParallelFor::Run(kBands, threads, [&](std::size_t band, unsigned) {
            alignas(64) uint8_t rows[kBoundBandRows][4096];
            const int first = static_cast<int>(band) * kBoundBandRows;
            for (int y = first; y < first + kBoundBandRows; ++y) {
                std::memcpy(rows[y - first], base + y * 4096, 4096);
            }
            for (const Span& p : spans) {
                for (int y = std::max(first, p.y0); y < std::min(first + kBoundBandRows, p.y1 + 1); ++y) {
                    const uint8_t* from =
                        p.pixels + ((y - p.startY) * p.size + (p.x0 - p.startX)) * p.bytesPerPixel;
                    OrRow(from, static_cast<std::size_t>((p.x1 - p.x0 + 1) * p.bytesPerPixel),
                          rows[y - first] + p.x0 * 4);
                }
            }
            for (int y = first; y < first + kBoundBandRows; ++y) {
                std::memcpy(output.data() + y * 4096, rows[y - first], 4096);
            }
        });
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * TouchedBytes(s.plan));
    state.counters["threads"] = threads;
}

// A plain copy of as many bytes as the composition reads, for scale.
void BM_Memcpy(benchmark::State& state) {
    const Scene& s = TheScene();
    int64_t bytes = TouchedBytes(s.plan) / 2;
    std::vector<uint8_t> from(static_cast<size_t>(bytes), 1), to(static_cast<size_t>(bytes));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes * 2);
}

// The machine's copy bandwidth on as many threads: 64 MiB copied in 1 MiB pieces (well beyond the
// caches), bytes read and written counted.
void BM_CopyBandwidth(benchmark::State& state) {
    unsigned threads = Threads(state);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    constexpr std::size_t kPieces = 64;
    std::vector<uint8_t> from(kPiece * kPieces, 1), to(kPiece * kPieces, 2);
    for (auto _ : state) {
        ParallelFor::Run(kPieces, threads, [&](std::size_t i, unsigned) {
            std::memcpy(to.data() + i * kPiece, from.data() + i * kPiece, kPiece);
        });
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * kPiece * kPieces));
    state.counters["threads"] = threads;
}

// Whole float pixel arrays, merged one part after the other: the straightforward way.
void BM_ComposeFullArrays(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        std::optional<Texture> picture = CompositorReference::Compose(s.layers, s.placements);
        benchmark::DoNotOptimize(picture.has_value());
    }
}

// Arg 0: libpng's defaults; 1: libpng at level 1 with the up filter; 2 and 3: the banded encoder at
// level 6 (up filter) on one thread and on every core.
void BM_EncodePng(benchmark::State& state) {
    const Scene& s = TheScene();
    static const char* const kLabels[] = {"libpng default (level 6, adaptive filters)",
                                          "libpng level 1, up filter", "banded level 6, up filter, 1 thread",
                                          "banded level 6, up filter, all cores"};
    size_t size = 0;
    for (auto _ : state) {
        Result<std::vector<uint8_t>> png =
            state.range(0) == 0   ? ImageCodec::EncodePng(s.picture)
            : state.range(0) == 1 ? ImageCodec::EncodePng(s.picture, {1, PngFilter::Up})
                                  : ParallelPngEncoder::Encode(s.picture, 6, state.range(0) == 2 ? 1 : 0);
        size = png->size();
        benchmark::DoNotOptimize(size);
    }
    state.SetLabel(kLabels[state.range(0)]);
    state.counters["fileBytes"] = static_cast<double>(size);
}

void BM_DecodeParts(benchmark::State& state) {
    const Scene& s = TheScene();
    std::vector<EncodedPicture> pictures;
    for (const auto& file : s.files) {
        pictures.push_back({file, "picture"});
    }
    unsigned threads = Threads(state);
    for (auto _ : state) {
        std::vector<Result<Texture>> decoded = PictureDecoder::DecodeAll(pictures, threads);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["threads"] = threads;
}

// The fastest of the repetitions is the figure least disturbed by other work on the machine.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

} // namespace

BENCHMARK(BM_Compose)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ReadWriteBound)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CopyBandwidth)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ComposeFullArrays)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_EncodePng)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DecodeParts)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
