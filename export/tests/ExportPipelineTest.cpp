#include "export/ExportPipeline.h"
#include "export/DecodedPictures.h"
#include "export/ParallelPngEncoder.h"
#include "export/TransparencyCapture.h"
#include "export/tests/CompositorPictures.h"
#include "export/tests/support/ExportCatalogue.h"
#include "export/tests/support/ExportScene.h"

#include "avatar/Layers.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A texture as the resource store makes it: over PNG bytes, decoded on first access.
std::shared_ptr<Texture> Undecoded(const Texture& picture, const std::string& name) {
    Result<Bytes> png = ImageCodec::EncodePng(picture);
    EXPECT_TRUE(png);
    Result<Texture> texture = Texture::FromEncoded(std::move(*png), name);
    EXPECT_TRUE(texture);
    return std::make_shared<Texture>(std::move(*texture));
}

// The same header with the compressed pixels cut short: it loads, and fails when decoded.
std::shared_ptr<Texture> Unreadable(const Texture& picture, const std::string& name) {
    Result<Bytes> png = ImageCodec::EncodePng(picture);
    EXPECT_TRUE(png);
    png->resize(png->size() / 2);
    Result<Texture> texture = Texture::FromEncoded(std::move(*png), name);
    EXPECT_TRUE(texture);
    return std::make_shared<Texture>(std::move(*texture));
}

MergeStep Part(std::shared_ptr<const Texture> texture, std::int64_t startX, std::int64_t startY) {
    int side = texture->width();
    return MergeStep{std::move(texture), RgbaColor{0.8f, 0.5f, 1, 1}, startX, startY, side, 1};
}

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path(fs::temp_directory_path() /
               ("am-export-pipeline-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }

    fs::path path;
};

TEST(DecodedPicturesTest, OneCopyPerPictureDecodedOffTheSceneAndTheOldestDroppedBeyondTheBudget) {
    auto base = Undecoded(*CompositorPictures::Noise(1024, 1024, 1, 0), "base");
    auto hair = Undecoded(*CompositorPictures::Noise(64, 64, 2), "hair");
    auto hat = Undecoded(*CompositorPictures::Noise(64, 64, 3), "hat");
    auto shown = CompositorPictures::Noise(64, 64, 4); // decoded, as pictures on screen are
    const std::size_t baseBytes = 1024 * 1024 * 4, partBytes = 64 * 64 * 4;
    DecodedPictures cache(baseBytes + partBytes);

    DecodedPictures::Prepared first =
        cache.Prepare({0, base, RgbaColor::white, {Part(hair, 10, 10), Part(shown, 0, 0)}});
    ASSERT_EQ(first.pending.size(), 2u);
    EXPECT_NE(first.plan.base, base);
    EXPECT_EQ(first.plan.merges[1].texture, shown) << "a decoded picture is used as it is";
    EXPECT_EQ(cache.HeldBytes(), baseBytes + partBytes);

    // The base again, with another part: the same copy; the part of the first plan leaves the cache
    // (its plan still holds it).
    DecodedPictures::Prepared second = cache.Prepare({0, base, RgbaColor::white, {Part(hat, 0, 0)}});
    EXPECT_EQ(second.plan.base, first.plan.base);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.HeldBytes(), baseBytes + partBytes);
    DecodedPictures::Prepared third = cache.Prepare({0, base, RgbaColor::white, {Part(hair, 0, 0)}});
    EXPECT_NE(third.plan.merges[0].texture, first.plan.merges[0].texture) << "dropped, so decoded anew";

    ASSERT_TRUE(DecodedPictures::Decode(first.pending, 2));
    ASSERT_TRUE(DecodedPictures::Decode(second.pending, 2));
    const Texture& copy = *first.plan.merges[0].texture;
    ASSERT_EQ(copy.width(), 64);
    EXPECT_EQ(copy.name(), "hair");
    Result<Texture> expected =
        ImageCodec::DecodeImage(*ImageCodec::EncodePng(*CompositorPictures::Noise(64, 64, 2)));
    ASSERT_TRUE(expected);
    EXPECT_TRUE(std::equal(copy.Data(), copy.Data() + copy.RowStride() * 64, expected->Data()));
    EXPECT_FALSE(base->IsDecoded()) << "the scene's texture stays as it was";
    EXPECT_FALSE(hair->IsDecoded());
}

TEST(DecodedPicturesTest, APictureThatDoesNotDecodeFailsItsPlan) {
    DecodedPictures cache(0);
    auto broken = Unreadable(*CompositorPictures::Noise(256, 256, 5), "torn");
    DecodedPictures::Prepared prepared = cache.Prepare(
        {0, CompositorPictures::Noise(1024, 1024, 6, 0), RgbaColor::white, {Part(broken, 0, 0)}});
    EXPECT_FALSE(DecodedPictures::Decode(prepared.pending, 1));
    EXPECT_FALSE(DecodedPictures::Decode(prepared.pending, 1)) << "and keeps failing";
}

// Three plans, the middle one with a picture that does not decode: the others are made and staged,
// that one comes back undone, and drawing it on the frame thread names the picture as the plan's
// checks would.
TEST(ExportPipelineTest, PicturesComeBackInOrderAndAFailedOneComesBackUndone) {
    Log::SetQuiet(true);
    ScratchFolder folder("order");
    auto base = Undecoded(*CompositorPictures::Noise(1024, 1024, 7, 0), "base");
    std::vector<CompositionPlan> plans = {
        {0,
         base,
         RgbaColor::white,
         {Part(Undecoded(*CompositorPictures::Noise(300, 300, 8), "eyes"), 100, 200)}},
        {0,
         base,
         RgbaColor::white,
         {Part(Unreadable(*CompositorPictures::Noise(300, 300, 9), "torn"), 0, 0)}},
        {0,
         base,
         RgbaColor::white,
         {Part(Undecoded(*CompositorPictures::Noise(1100, 1100, 10), "coat"), -30, 5)}},
    };
    ExportPipeline pipeline({2, 1, 2, 64 << 20});
    std::vector<ExportPipeline::Made> made;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        while (pipeline.Full()) {
            made.push_back(pipeline.TakeOldest());
        }
        pipeline.Submit(folder.File("p" + std::to_string(i) + ".png"), plans[i]);
    }
    while (!pipeline.Empty()) {
        made.push_back(pipeline.TakeOldest());
    }
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].path, folder.File("p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(made[i].composed && made[i].encoded && made[i].file);
        ASSERT_TRUE(made[i].file->Commit().ok());
        // The same bytes as the picture drawn and encoded here, one thread at a time.
        Result<Texture> here = Compositor::Render(plans[i], 1);
        ASSERT_TRUE(here);
        EXPECT_EQ(ReadFile(made[i].path), *ParallelPngEncoder::Encode(*here, 6, 1));
    }
    EXPECT_FALSE(made[1].composed);
    EXPECT_FALSE(fs::exists(made[1].path));
    Result<Texture> drawn = Compositor::Render(made[1].plan);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().rfind("export: picture torn is unreadable: ", 0), 0u) << drawn.error();
    made.clear();
    EXPECT_EQ(folder.Entries(), 2u) << "nothing staged is left behind";
    Log::SetQuiet(false);
}

// What the composition task leaves for one picture of `scene`'s avatar.
ComposedPicture Compose(ExportScene& scene, bool drawLater, bool transparent) {
    ComposedPicture composed;
    composed.drawLater = drawLater;
    composed.transparentBackground = transparent;
    Layers& layers = scene.GetLayers();
    TaskId task =
        layers.StartTask(TransparencyCapture::ComposePicture(layers, layers.loadedParts(), &composed));
    EXPECT_TRUE(scene.StepUntil([&] { return !layers.IsTaskRunning(task); }));
    return composed;
}

struct BatchCase {
    const char* name;
    bool transparent;
    const char* kept; // a layer kept through the random avatars, or none
    std::size_t cacheBytes;
};

class ExportBatchTest : public ::testing::TestWithParam<BatchCase> {
  protected:
    static constexpr int kPictures = 6;

    void Prepare(ExportScene& scene) const {
        scene.avatar.configure = [](Layers& layers) { layers.keepFiles = true; };
        scene.Start();
        if (GetParam().kept) {
            scene.GetLayers().SetKept(GetParam().kept, true);
        }
    }
};

// The pictures of a batch against the same random avatars composed and encoded one after the other.
TEST_P(ExportBatchTest, WritesWhatOneAfterTheOtherWrites) {
    Log::SetQuiet(true);
    const BatchCase& c = GetParam();
    std::vector<Bytes> expected;
    {
        ExportScene scene(ExportCatalogue::Sound());
        Prepare(scene);
        for (int i = 0; i < kPictures; ++i) {
            scene.GetLayers().RandomAvatar();
            ComposedPicture composed = Compose(scene, false, c.transparent);
            ASSERT_TRUE(composed.picture) << composed.error;
            expected.push_back(*ParallelPngEncoder::Encode(*composed.picture));
        }
    }
    ASSERT_NE(expected[0], expected[1]) << "the avatars should differ";

    ScratchFolder folder(c.name);
    ExportScene scene(ExportCatalogue::Sound());
    Prepare(scene);
    Layers& layers = scene.GetLayers();
    layers.SetDecodeShownParts(false);
    int decodesBefore = scene.avatar.Resources().DecodeCount();
    std::vector<ExportPipeline::Made> made;
    {
        ExportPipeline pipeline({3, 2, 4, c.cacheBytes});
        for (int i = 0; i < kPictures; ++i) {
            layers.RandomAvatar();
            ComposedPicture composed = Compose(scene, true, c.transparent);
            ASSERT_TRUE(composed.plan) << composed.error;
            EXPECT_FALSE(composed.picture);
            while (pipeline.Full()) {
                made.push_back(pipeline.TakeOldest());
            }
            pipeline.Submit(folder.File(std::to_string(i) + ".png"), std::move(*composed.plan));
        }
        while (!pipeline.Empty()) {
            made.push_back(pipeline.TakeOldest());
        }
    }
    EXPECT_EQ(scene.avatar.Resources().DecodeCount(), decodesBefore)
        << "the frame thread decoded part pictures itself";
    ASSERT_EQ(made.size(), expected.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(made[i].composed && made[i].encoded && made[i].file);
        ASSERT_TRUE(made[i].file->Commit().ok());
        EXPECT_TRUE(ReadFile(folder.File(std::to_string(i) + ".png")) == expected[i]);
    }
    Log::SetQuiet(false);
}

// A plan that fails its checks fails them as the picture drawn at once does, sizes being known
// from the pictures' headers.
TEST(ExportDrawLaterTest, FailsWithTheMessageOfTheCompositionDrawnAtOnce) {
    Log::SetQuiet(true);
    ExportScene scene(ExportCatalogue::Standard());
    scene.avatar.configure = [](Layers& layers) { layers.keepFiles = true; };
    scene.Start();
    scene.avatar.LayerOf("background").SetPart(3); // 512 × 512
    ComposedPicture now = Compose(scene, false, false);
    ComposedPicture later = Compose(scene, true, false);
    ASSERT_FALSE(now.picture);
    EXPECT_FALSE(later.plan);
    EXPECT_EQ(later.error, now.error);
    EXPECT_EQ(now.error, "export: base picture background_3 is 512 x 512, not 1024 x 1024");
    Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Batches, ExportBatchTest,
                         ::testing::Values(BatchCase{"plain", false, nullptr, 64 << 20},
                                           BatchCase{"noCache", false, nullptr, 0},
                                           BatchCase{"transparent", true, nullptr, 64 << 20},
                                           BatchCase{"keptHair", false, "hair", 1 << 20},
                                           BatchCase{"keptTransparent", true, "hair", 64 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
