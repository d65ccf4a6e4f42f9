// How long the slot window takes to show its previews: each preview (216 × 216, the fifth of a
// 1080-pixel avatar square, written as the slot save writes it) is read and decoded into a sprite
// when the window opens. BM_DecodeSlotPreview is one slot; BM_OpenTwentySlots the twenty of a full
// window on the development host the first time; BM_ReopenTwentySlots the same window opened again,
// when the cache finds every preview unchanged.

#include "bench/BenchScene.h"
#include "menu/SlotPreview.h"
#include "menu/SlotPreviewCache.h"

#include "platform/files/DataDirectory.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Sprite.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPreviewSide = 1080 / 5;
constexpr int kSlots = 20;

// A data directory holding kSlots previews of the bench avatar's background at preview size.
class PreviewFolder {
  public:
    PreviewFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-slots-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder = pattern;
        Result<DataDirectory> opened = DataDirectory::Open(folder);
        if (!opened) {
            throw std::runtime_error(opened.error());
        }
        data = std::make_unique<DataDirectory>(*opened);
        Texture picture = BenchScene::MakeBase();
        if (!picture.Resize(kPreviewSide, kPreviewSide)) {
            throw std::runtime_error("cannot scale the preview");
        }
        Result<std::vector<uint8_t>> png = ImageCodec::EncodePng(picture);
        if (!png) {
            throw std::runtime_error(png.error());
        }
        for (int n = 1; n <= kSlots; ++n) {
            if (!data->WriteAllBytes("slot" + std::to_string(n) + SlotPreview::kExtension, *png)) {
                throw std::runtime_error("cannot write a preview");
            }
        }
    }
    ~PreviewFolder() { std::filesystem::remove_all(folder); }

    std::string folder;
    std::unique_ptr<DataDirectory> data;
};

PreviewFolder& Folder() {
    static PreviewFolder folder;
    return folder;
}

void BM_DecodeSlotPreview(benchmark::State& state) {
    const DataDirectory& data = *Folder().data;
    for (auto _ : state) {
        Result<std::shared_ptr<Sprite>> sprite = SlotPreview::Load(data, "slot1");
        if (!sprite) {
            state.SkipWithError(sprite.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(sprite);
    }
}
BENCHMARK(BM_DecodeSlotPreview)->Unit(benchmark::kMicrosecond);

void BM_OpenTwentySlots(benchmark::State& state) {
    const DataDirectory& data = *Folder().data;
    for (auto _ : state) {
        for (int n = 1; n <= kSlots; ++n) {
            Result<std::shared_ptr<Sprite>> sprite = SlotPreview::Load(data, "slot" + std::to_string(n));
            benchmark::DoNotOptimize(sprite);
        }
    }
}
BENCHMARK(BM_OpenTwentySlots)->Unit(benchmark::kMillisecond);

void BM_ReopenTwentySlots(benchmark::State& state) {
    const DataDirectory& data = *Folder().data;
    SlotPreviewCache cache;
    for (int n = 1; n <= kSlots; ++n) {
        benchmark::DoNotOptimize(cache.Get(data, "slot" + std::to_string(n)));
    }
    for (auto _ : state) {
        for (int n = 1; n <= kSlots; ++n) {
            Result<std::shared_ptr<Sprite>> sprite = cache.Get(data, "slot" + std::to_string(n));
            benchmark::DoNotOptimize(sprite);
        }
    }
}
BENCHMARK(BM_ReopenTwentySlots)->Unit(benchmark::kMicrosecond);

} // namespace
