#include "platform/pictures/Texture.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const RgbaColor kRed{1, 0, 0, 1};
const RgbaColor kGreen{0, 1, 0, 1};
const RgbaColor kBlue{0, 0, 1, 1};
const RgbaColor kHalfWhite{1, 1, 1, 128 / 255.0f};

// A texture whose red channel holds the given levels along one row (other channels 0, alpha 255).
Texture RedRow(const std::vector<int>& levels) {
    Texture texture(static_cast<int>(levels.size()), 1);
    for (size_t x = 0; x < levels.size(); ++x) {
        texture.SetPixel(static_cast<int>(x), 0, {levels[x] / 255.0f, 0, 0, 1});
    }
    return texture;
}

std::vector<int> RedLevels(const Texture& texture) {
    std::vector<int> levels;
    for (const RgbaColor& c : texture.GetPixels()) {
        levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    }
    return levels;
}

// Four distinct corners: bottom-left red, bottom-right green, top-left blue, top-right half white.
Texture Corners() {
    Texture texture(2, 2, TextureFormat::RGBA32, "corners");
    texture.SetPixel(0, 0, kRed);
    texture.SetPixel(1, 0, kGreen);
    texture.SetPixel(0, 1, kBlue);
    texture.SetPixel(1, 1, kHalfWhite);
    return texture;
}

} // namespace

TEST(TextureTest, PixelArraysRunFromTheBottomRowUpAndRowsAreStoredThatWay) {
    Texture texture = Corners();
    std::vector<RgbaColor> pixels = texture.GetPixels();
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[1], kGreen);
    EXPECT_EQ(pixels[2], kBlue);
    EXPECT_EQ(pixels[3], kHalfWhite);
    EXPECT_EQ(texture.RowStride(), 8u);
    const uint8_t* data = texture.Data();
    EXPECT_EQ(data[0], 255);                       // row 0 (bottom), x 0: red
    EXPECT_EQ(data[texture.RowStride() + 2], 255); // row 1 (top), x 0: blue
    EXPECT_EQ(data[texture.RowStride() + 7], 128); // row 1, x 1: alpha
}

TEST(TextureTest, SetPixelsClampsRoundsAndCountsAVersion) {
    Texture texture(3, 1, TextureFormat::RGBA32);
    uint64_t before = texture.version();
    std::vector<RgbaColor> colors = {{-0.5f, 1.5f, 0.5f, 0.2f}, {NAN, 1, 0, 1.75f}, {0.1f, 0.9f, 0.004f, 0}};
    ASSERT_TRUE(texture.SetPixels(colors));
    EXPECT_GT(texture.version(), before);
    const uint8_t* p = texture.Data();
    std::vector<int> bytes(p, p + 12);
    EXPECT_EQ(bytes, (std::vector<int>{0, 255, 128, 51, 0, 255, 0, 255, 26, 230, 1, 0}));
}

TEST(TextureTest, SetPixelsOfTheWrongLengthChangesNothing) {
    LogCapture log;
    Log::SetQuiet(true);
    Texture texture = Corners();
    uint64_t before = texture.version();
    std::vector<RgbaColor> three(3, RgbaColor::white);
    EXPECT_FALSE(texture.SetPixels(three));
    Log::SetQuiet(false);
    EXPECT_EQ(texture.version(), before);
    EXPECT_EQ(texture.GetPixel(0, 0), kRed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "corners"));
}

TEST(TextureTest, Rgb24ReadsOpaqueAndDropsAlphaOnWrite) {
    Texture texture(1, 1, TextureFormat::RGB24);
    texture.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.1f});
    EXPECT_EQ(texture.RowStride(), 3u);
    EXPECT_EQ(texture.GetPixels()[0], (RgbaColor{51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1}));
}

TEST(TextureTest, GetPixelClampsToTheEdgeAndSetPixelIgnoresOutsideCoordinates) {
    Texture texture = Corners();
    uint64_t before = texture.version();
    EXPECT_EQ(texture.GetPixel(-5, -5), kRed);
    EXPECT_EQ(texture.GetPixel(9, 9), kHalfWhite);
    texture.SetPixel(2, 0, RgbaColor::black);
    texture.SetPixel(0, -1, RgbaColor::black);
    EXPECT_EQ(texture.version(), before);
    EXPECT_EQ(Texture().GetPixel(0, 0), RgbaColor::clear);
}

TEST(TextureTest, BilinearResizeKnownValues) {
    struct Case {
        std::vector<int> levels;
        int newWidth;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{0, 200}, 3, {0, 100, 200}},       // upscale: the middle sample is the midpoint
        {{0, 100, 200, 250}, 2, {50, 225}}, // downscale: each sample between two pixels
        {{0, 200}, 4, {0, 50, 150, 200}},   // quarter steps, edges clamped
        {{40}, 3, {40, 40, 40}},            // one pixel stretches
        {{10, 20, 30}, 3, {10, 20, 30}},    // same size: unchanged
    };
    for (const Case& c : cases) {
        Texture texture = RedRow(c.levels);
        ASSERT_TRUE(texture.Resize(c.newWidth, 1).ok());
        EXPECT_EQ(texture.width(), c.newWidth);
        EXPECT_EQ(RedLevels(texture), c.expected);
    }
}

TEST(TextureTest, BilinearResizeInTwoDimensionsAveragesTheCorners) {
    Texture texture(2, 2, TextureFormat::RGB24);
    texture.SetPixels(
        std::vector<RgbaColor>{{0, 0, 0, 1}, {100 / 255.0f, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}});
    uint64_t before = texture.version();
    ASSERT_TRUE(texture.Resize(1, 1).ok());
    EXPECT_EQ(texture.format(), TextureFormat::RGB24);
    EXPECT_GT(texture.version(), before);
    EXPECT_EQ(RedLevels(texture), (std::vector<int>{89})); // (0 + 100 + 0 + 255) / 4 = 88.75
}

TEST(TextureTest, ResizeRefusesEmptyOrHugeSizes) {
    Texture texture = Corners();
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {Texture::kMaxDimension + 1, 1}}) {
        Status status = texture.Resize(w, h);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error().find("corners"), std::string::npos);
    }
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.GetPixel(0, 0), kRed);
}

TEST(TextureTest, EncodedTextureKnowsItsSizeAndDecodesOnFirstPixelAccess) {
    Result<std::vector<uint8_t>> png = ImageCodec::EncodePng(Corners());
    ASSERT_TRUE(png.ok());
    Result<Texture> lazy = Texture::FromEncoded(*png, "corners");
    ASSERT_TRUE(lazy.ok()) << lazy.error();
    int decodes = 0;
    lazy->SetDecodeObserver([&](const Status& status) {
        EXPECT_TRUE(status.ok());
        ++decodes;
    });
    uint64_t version = lazy->version();
    EXPECT_EQ(lazy->width(), 2);
    EXPECT_EQ(lazy->height(), 2);
    EXPECT_EQ(lazy->format(), TextureFormat::RGBA32);
    EXPECT_FALSE(lazy->IsDecoded());
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(lazy->GetPixel(0, 1), kBlue);
    EXPECT_TRUE(lazy->IsDecoded());
    EXPECT_EQ(lazy->GetPixels(), Corners().GetPixels());
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(lazy->version(), version); // decoding shows nothing new
}

TEST(TextureTest, LazyDecodeFailureIsLoggedOnceAndReadsTransparent) {
    std::vector<uint8_t> png = *ImageCodec::EncodePng(Corners());
    png.resize(png.size() - 30); // header intact, image data cut short
    Result<Texture> lazy = Texture::FromEncoded(png, "corners", "images/corners.png");
    ASSERT_TRUE(lazy.ok()) << lazy.error();
    LogCapture log;
    Log::SetQuiet(true);
    Status first = lazy->EnsureDecoded();
    Status second = lazy->EnsureDecoded();
    Log::SetQuiet(false);
    ASSERT_FALSE(first.ok());
    EXPECT_NE(first.error().find("images/corners.png"), std::string::npos);
    EXPECT_EQ(second.error(), first.error());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(lazy->IsDecoded());
    EXPECT_EQ(lazy->GetPixels(), std::vector<RgbaColor>(4, RgbaColor::clear));
    EXPECT_FALSE(ImageCodec::EncodePng(*lazy).ok());
}

TEST(TextureTest, LoadImageReplacesSizeAndPixelsKeepingTheName) {
    Texture texture(2, 2, TextureFormat::RGB24, "1_bg");
    Texture wide(3, 1);
    wide.SetPixel(2, 0, kGreen);
    uint64_t before = texture.version();
    ASSERT_TRUE(texture.LoadImage(*ImageCodec::EncodePng(wide)).ok());
    EXPECT_EQ(texture.name(), "1_bg");
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture.GetPixel(2, 0), kGreen);
    EXPECT_GT(texture.version(), before);

    std::vector<uint8_t> garbage = {1, 2, 3};
    EXPECT_FALSE(texture.LoadImage(garbage).ok());
    EXPECT_EQ(texture.width(), 3);
}

TEST(TextureTest, SpriteNativeSizeFollowsPixelsPerUnit) {
    auto texture = std::make_shared<Texture>(64, 32, TextureFormat::RGBA32, "tile");
    std::shared_ptr<Sprite> whole = Sprite::Create(texture);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->name(), "tile");
    EXPECT_EQ(whole->rect(), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(whole->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(whole->NativeSize(), (Vec2{64, 32}));
    std::shared_ptr<Sprite> half = Sprite::Create(texture, {16, 0, 16, 32}, {0, 0}, 50, "part");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->NativeSize(), (Vec2{32, 64}));
}

TEST(TextureTest, SpriteRefusesRectanglesOutsideItsTexture) {
    auto texture = std::make_shared<Texture>(8, 8);
    Log::SetQuiet(true);
    EXPECT_FALSE(Sprite::Create(texture, {4, 4, 5, 4}));
    EXPECT_FALSE(Sprite::Create(texture, {-1, 0, 2, 2}));
    EXPECT_FALSE(Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 0));
    EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}));
    Log::SetQuiet(false);
    EXPECT_TRUE(Sprite::Create(texture, {0, 0, 8, 8}));
}

TEST(TextureTest, SetPixelsOnAnUndecodedTextureSkipsTheDecode) {
    Result<Texture> lazy = Texture::FromEncoded(*ImageCodec::EncodePng(Corners()), "corners");
    ASSERT_TRUE(lazy.ok());
    int decodes = 0;
    lazy->SetDecodeObserver([&](const Status&) { ++decodes; });
    ASSERT_TRUE(lazy->SetPixels(std::vector<RgbaColor>(4, kGreen)));
    EXPECT_TRUE(lazy->IsDecoded());
    EXPECT_EQ(lazy->GetPixel(1, 1), kGreen);
    EXPECT_EQ(decodes, 0);
}

namespace {

// Decoding a batch over several threads gives every texture the pixels its own lazy decode gives,
// and the failures, logs and observers come out on the caller's thread as one by one.
TEST(TextureTest, DecodeAllDecodesEachPendingTextureOnceWithItsOwnOutcome) {
    Texture big(64, 48, TextureFormat::RGBA32, "big");
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            big.SetPixel(x, y, RgbaColor{float(x) / 63, float(y) / 47, float((x * y) % 7) / 6, 1});
        }
    }
    const std::vector<uint8_t> bigPng = *ImageCodec::EncodePng(big);
    const std::vector<uint8_t> cornersPng = *ImageCodec::EncodePng(Corners());
    std::vector<uint8_t> cut = cornersPng;
    cut.resize(cut.size() - 30);

    std::vector<Texture> textures;
    for (int i = 0; i < 6; ++i) {
        textures.push_back(*Texture::FromEncoded(i % 2 ? bigPng : cornersPng, "t" + std::to_string(i)));
    }
    textures.push_back(*Texture::FromEncoded(cut, "cut", "images/cut.png"));
    std::vector<int> decodes(textures.size(), 0);
    for (size_t i = 0; i < textures.size(); ++i) {
        textures[i].SetDecodeObserver([&decodes, i](const Status&) { ++decodes[i]; });
    }
    (void)textures[0].EnsureDecoded(); // already decoded: left alone
    std::vector<const Texture*> batch;
    for (const Texture& texture : textures) {
        batch.push_back(&texture);
    }
    batch.push_back(&textures[3]); // listed twice: decoded once
    batch.push_back(nullptr);

    LogCapture log;
    Log::SetQuiet(true);
    Texture::DecodeAll(batch, 4);
    Log::SetQuiet(false);
    EXPECT_EQ(decodes, std::vector<int>(textures.size(), 1));
    for (size_t i = 0; i + 1 < textures.size(); ++i) {
        EXPECT_TRUE(textures[i].IsDecoded()) << i;
        EXPECT_EQ(textures[i].GetPixels(), (i % 2 ? big : Corners()).GetPixels()) << i;
    }
    const Texture& failed = textures.back();
    EXPECT_FALSE(failed.IsDecoded());
    ASSERT_FALSE(failed.EnsureDecoded().ok());
    EXPECT_NE(failed.EnsureDecoded().error().find("images/cut.png"), std::string::npos);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(failed.GetPixels(), std::vector<RgbaColor>(4, RgbaColor::clear));
}

} // namespace

// A picture fetched on first use: transparent and not decoded while it waits, then as a lazily
// decoded picture once its bytes come, or failed for good with the reason when they do not.
TEST(TextureTest, AnAwaitingTextureWaitsThenDecodesWhatArrivesOrFailsWithTheReason) {
    const std::vector<uint8_t> png = *ImageCodec::EncodePng(Corners());
    Texture waiting = Texture::Awaiting(2, 2, TextureFormat::RGBA32, "corners", "images/corners.png");
    EXPECT_TRUE(waiting.IsAwaiting());
    EXPECT_FALSE(waiting.IsDecoded());
    EXPECT_EQ(waiting.GetPixels(), std::vector<RgbaColor>(4, RgbaColor::clear));
    {
        LogCapture log;
        Status early = waiting.EnsureDecoded();
        EXPECT_FALSE(early.ok());
        EXPECT_NE(early.error().find("images/corners.png"), std::string::npos);
        EXPECT_TRUE(log.Lines().empty()); // waiting is no failure
    }
    const uint64_t before = waiting.version();
    ASSERT_TRUE(waiting.Arrive(png).ok());
    EXPECT_FALSE(waiting.IsAwaiting());
    EXPECT_GT(waiting.version(), before); // a renderer uploads the new pixels
    EXPECT_FALSE(waiting.IsDecoded());    // decoded on first access, as any encoded picture
    EXPECT_EQ(waiting.GetPixels(), Corners().GetPixels());

    struct Case {
        const char* what;
        int width;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"another size than listed", 3, png, "not the 3x2"},
        {"no picture", 2, {'n', 'o', 'p', 'e'}, "images/corners.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture texture =
            Texture::Awaiting(c.width, 2, TextureFormat::RGBA32, "corners", "images/corners.png");
        LogCapture log;
        Log::SetQuiet(true);
        Status arrived = texture.Arrive(c.bytes);
        Status later = texture.EnsureDecoded();
        Log::SetQuiet(false);
        ASSERT_FALSE(arrived.ok());
        EXPECT_NE(arrived.error().find(c.error), std::string::npos) << arrived.error();
        EXPECT_EQ(later.error(), arrived.error());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(texture.IsAwaiting());
        EXPECT_EQ(texture.GetPixel(0, 0), RgbaColor::clear);
    }

    Texture missed = Texture::Awaiting(2, 2, TextureFormat::RGBA32, "corners", "images/corners.png");
    LogCapture log;
    Log::SetQuiet(true);
    missed.Miss("cannot fetch resource images/corners.png: offline");
    const bool arrivedLate = missed.Arrive(png).ok(); // too late: nothing changes
    Log::SetQuiet(false);
    EXPECT_TRUE(arrivedLate);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "offline"));
    EXPECT_EQ(missed.EnsureDecoded().error(), "cannot fetch resource images/corners.png: offline");
    EXPECT_EQ(missed.GetPixel(0, 0), RgbaColor::clear);
}
