#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/render/SdlWindow.h"

#include "platform/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Blending rounds differently on SDL's integer path than in the reference's floats.
constexpr int kBlendTolerance = 1;
constexpr int kExact = 0;

constexpr int kWidth = 24, kHeight = 16;
constexpr DrawColor kClear{0.2f, 0.4f, 0.6f, 1};
constexpr Rgba8 kClearBytes{51, 102, 153, 255};
constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// The expected picture, painted the plain way: whole pixels (x from the left, y from the bottom) and
// straight-alpha blending in floats. Each pixel remembers how closely the device must match it.
class ReferencePicture {
  public:
    ReferencePicture(int width, int height, Rgba8 clear)
        : width(width), height(height), pixels(size_t(width * height), clear),
          tolerances(size_t(width * height), kExact) {}

    void Paint(int x, int y, Rgba8 color) {
        pixels[Index(x, y)] = color;
        tolerances[Index(x, y)] = kExact;
    }
    void Blend(int x, int y, Rgba8 color) {
        Rgba8& dst = pixels[Index(x, y)];
        const float a = float(color.a) / 255;
        auto mix = [a](uint8_t s, uint8_t d) {
            return uint8_t(std::lround(float(s) * a + float(d) * (1 - a)));
        };
        dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b),
               uint8_t(std::lround(float(color.a) + float(dst.a) * (1 - a)))};
        tolerances[Index(x, y)] = kBlendTolerance;
    }
    void PaintRect(int x, int y, int w, int h, Rgba8 color) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Paint(i, j, color);
            }
        }
    }

    void ExpectMatches(const PixelImage& image) const {
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* got = image.Pixel(x, y);
                const Rgba8 want = pixels[Index(x, y)];
                const int tolerance = tolerances[Index(x, y)];
                const uint8_t wanted[4] = {want.r, want.g, want.b, want.a};
                for (int c = 0; c < 4; ++c) {
                    EXPECT_LE(std::abs(int(got[c]) - int(wanted[c])), tolerance)
                        << "pixel " << x << "," << y << " channel " << c << ": got " << int(got[c])
                        << ", want " << int(wanted[c]);
                }
            }
        }
    }

  private:
    size_t Index(int x, int y) const { return size_t(y * width + x); }
    int width, height;
    std::vector<Rgba8> pixels;
    std::vector<int> tolerances;
};

// Pixels for test textures, given top row first.
struct TestPixels {
    std::vector<uint8_t> bytes;
    int width, height, bytesPerPixel = 4;

    PixelSource Source(uint64_t id, uint32_t version = 1) const {
        return {id, version, width, height, bytesPerPixel, bytes.data(), width * bytesPerPixel, false};
    }
};

// Top row red, green; bottom row blue, white.
TestPixels Quad() {
    return {{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 2, 2};
}

TestPixels Solid(int width, int height, Rgba8 color) {
    TestPixels p{{}, width, height};
    for (int i = 0; i < width * height; ++i) {
        p.bytes.insert(p.bytes.end(), {color.r, color.g, color.b, color.a});
    }
    return p;
}

Rgba8 PixelAt(const PixelImage& image, int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

PixelImage ReadScreen(RenderDevice& device) {
    const PixelSize size = device.ScreenSize();
    auto image = device.ReadPixels({0, 0, float(size.width), float(size.height)});
    EXPECT_TRUE(image.ok()) << image.error();
    return image.ok() ? image.value() : PixelImage{};
}

std::string TempDir(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("am_render_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The test scene: a panel, an opaque picture, a tinted half-transparent picture and a clipped one.
// Returns what it should look like.
ReferencePicture DrawScene(RenderDevice& device) {
    const TestPixels quad = Quad();
    const TestPixels glass = Solid(2, 2, {200, 100, 50, 128});
    device.BeginFrame(kClear);
    ReferencePicture expected(kWidth, kHeight, kClearBytes);

    device.FillRect({1, 1, 5, 3}, {1, 0, 0, 1});
    expected.PaintRect(1, 1, 5, 3, kRed);

    const TextureHandle picture = device.Upload(quad.Source(1));
    device.DrawImage(picture, picture.Bounds(), {8, 1, 2, 2});
    expected.Paint(8, 2, kRed);
    expected.Paint(9, 2, kGreen);
    expected.Paint(8, 1, kBlue);
    expected.Paint(9, 1, kWhite);

    // Tint (0.5, 1, 1, 0.5) on (200, 100, 50, 128): colour (100, 100, 50), alpha 64.
    const TextureHandle tinted = device.Upload(glass.Source(2));
    device.DrawImage(tinted, tinted.Bounds(), {11, 1, 4, 4}, {0.5f, 1, 1, 0.5f}, Filter::Nearest);
    for (int y = 1; y < 5; ++y) {
        for (int x = 11; x < 15; ++x) {
            expected.Blend(x, y, {100, 100, 50, 64});
        }
    }

    // The picture at twice its size over x 0..3, y 5..8, seen through x 2..5, y 6..9.
    device.PushClip({2, 6, 4, 4});
    device.DrawImage(picture, picture.Bounds(), {0, 5, 4, 4}, {}, Filter::Nearest);
    device.PopClip();
    expected.PaintRect(2, 7, 2, 2, kGreen);
    expected.PaintRect(2, 6, 2, 1, kWhite);

    // Four times its size over x 16..23, y 2..9, cut by a clip in the middle of the texels: the
    // texel edges stay at x 20 and y 6.
    device.PushClip({18, 4, 5, 4});
    device.DrawImage(picture, picture.Bounds(), {16, 2, 8, 8}, {}, Filter::Nearest);
    device.PopClip();
    expected.PaintRect(18, 6, 2, 2, kRed);
    expected.PaintRect(20, 6, 3, 2, kGreen);
    expected.PaintRect(18, 4, 2, 2, kBlue);
    expected.PaintRect(20, 4, 3, 2, kWhite);

    // Four times its size over x 18..25, y 10..17, cut by the screen's top-right corner.
    device.DrawImage(picture, picture.Bounds(), {18, 10, 8, 8}, {}, Filter::Nearest);
    expected.PaintRect(18, 14, 4, 2, kRed);
    expected.PaintRect(22, 14, 2, 2, kGreen);
    expected.PaintRect(18, 10, 4, 4, kBlue);
    expected.PaintRect(22, 10, 2, 4, kWhite);
    return expected;
}

class RenderDeviceTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        auto created = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created.ok()) << created.error();
        device = std::move(created.value());
    }
    void TearDown() override { device.reset(); }

    std::unique_ptr<SdlRenderDevice> device;
};

TEST_F(RenderDeviceTest, HeadlessSceneMatchesTheReferencePixelByPixel) {
    const ReferencePicture expected = DrawScene(*device);
    expected.ExpectMatches(ReadScreen(*device));
    device->EndFrame();
}

TEST_F(RenderDeviceTest, TexturesUploadOnlyWhenTheirVersionChanges) {
    const TestPixels red = Solid(1, 1, kRed), blue = Solid(1, 1, kBlue);
    device->BeginFrame(kClear);
    const TextureHandle first = device->Upload(red.Source(7, 1));
    EXPECT_TRUE(first.Valid());
    EXPECT_EQ(device->Upload(red.Source(7, 1)).id, 7u);
    EXPECT_EQ(device->UploadCount(), 1);

    // Same id, same version: the cached pixels stay even though the caller's pixels differ.
    device->DrawImage(device->Upload(blue.Source(7, 1)), first.Bounds(), {0, 0, 1, 1});
    EXPECT_EQ(device->UploadCount(), 1);
    // A new version replaces them.
    device->DrawImage(device->Upload(blue.Source(7, 2)), first.Bounds(), {1, 0, 1, 1});
    EXPECT_EQ(device->UploadCount(), 2);

    device->Upload(red.Source(8, 2)); // another id is another texture
    EXPECT_EQ(device->UploadCount(), 3);
    device->Forget(8);
    device->Upload(red.Source(8, 2));
    EXPECT_EQ(device->UploadCount(), 4);

    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(PixelAt(screen, 0, 0), kRed);
    EXPECT_EQ(PixelAt(screen, 1, 0), kBlue);
    device->EndFrame();
}

TEST_F(RenderDeviceTest, InvalidSourcesAreLoggedAndDrawNothing) {
    LogCapture log;
    Log::SetQuiet(true);
    const uint8_t pixels[4] = {255, 0, 0, 255};
    device->BeginFrame(kClear);
    const TextureHandle bad = device->Upload({3, 1, 1, 1, 2, pixels, 4, false});
    EXPECT_FALSE(bad.Valid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Upload: pixels of texture 3: 2 bytes per pixel"));
    device->DrawImage(bad, {0, 0, 1, 1}, {0, 0, 4, 4});
    EXPECT_EQ(log.Lines().size(), 1u); // the failed upload said it once
    EXPECT_EQ(device->UploadCount(), 0);
    EXPECT_EQ(PixelAt(ReadScreen(*device), 0, 0), kClearBytes);
    device->EndFrame();
    Log::SetQuiet(false);
}

TEST_F(RenderDeviceTest, SourcesOfEveryLayoutDrawTheSamePicture) {
    // A 1x2 picture, red above blue, as RGBA, RGB, and RGBA given bottom row first.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 0, 255};
    const std::vector<uint8_t> bottomFirst = {0, 0, 255, 255, 255, 0, 0, 255};
    const PixelSource sources[] = {{1, 1, 1, 2, 4, rgba.data(), 4, false},
                                   {2, 1, 1, 2, 3, rgb.data(), 3, false},
                                   {3, 1, 1, 2, 4, bottomFirst.data(), 4, true}};
    device->BeginFrame(kClear);
    for (const PixelSource& source : sources) {
        const TextureHandle texture = device->Upload(source);
        device->DrawImage(texture, texture.Bounds(), {float(source.id), 0, 1, 2});
    }
    const PixelImage screen = ReadScreen(*device);
    for (int x = 1; x <= 3; ++x) {
        EXPECT_EQ(PixelAt(screen, x, 1), kRed) << "source " << x;
        EXPECT_EQ(PixelAt(screen, x, 0), kBlue) << "source " << x;
    }
    device->EndFrame();
}

TEST_F(RenderDeviceTest, CoverageSourcesDrawInTheTintColour) {
    const std::vector<uint8_t> coverage = {255, 0};
    device->BeginFrame({0, 0, 0, 1});
    const TextureHandle glyph = device->Upload({4, 1, 2, 1, 1, coverage.data(), 2, false});
    device->DrawImage(glyph, glyph.Bounds(), {0, 0, 2, 1}, {0, 1, 0, 1});
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(PixelAt(screen, 0, 0), kGreen);
    EXPECT_EQ(PixelAt(screen, 1, 0), (Rgba8{0, 0, 0, 255}));
    device->EndFrame();
}

TEST_F(RenderDeviceTest, SourceRectanglesCountFromTheTexturesLowerLeftCorner) {
    const TestPixels quad = Quad();
    device->BeginFrame(kClear);
    const TextureHandle texture = device->Upload(quad.Source(1));
    device->DrawImage(texture, {0, 0, 1, 1}, {0, 0, 1, 1}); // the bottom-left texel
    device->DrawImage(texture, {1, 1, 1, 1}, {1, 0, 1, 1}); // the top-right texel
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(PixelAt(screen, 0, 0), kBlue);
    EXPECT_EQ(PixelAt(screen, 1, 0), kGreen);
    device->EndFrame();
}

TEST_F(RenderDeviceTest, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    device->BeginFrame(kClear);
    device->PushClip({2, 2, 8, 6});
    device->PushClip({6, 0, 10, 4}); // overlaps the outer clip in x 6..9, y 2..3
    device->FillRect({0, 0, kWidth, kHeight}, {1, 0, 0, 1});
    device->PopClip();
    device->FillRect({0, 5, kWidth, 1}, {0, 0, 1, 1}); // back to the outer clip: x 2..9 of row 5
    device->PushClip({20, 20, 4, 4});                  // off screen: nothing shows
    device->FillRect({0, 0, kWidth, kHeight}, {0, 1, 0, 1});
    device->PopClip();
    device->PopClip();
    device->FillRect({0, 11, 1, 1}, {1, 1, 1, 1}); // no clip left

    ReferencePicture expected(kWidth, kHeight, kClearBytes);
    expected.PaintRect(6, 2, 4, 2, kRed);
    expected.PaintRect(2, 5, 8, 1, kBlue);
    expected.Paint(0, 11, kWhite);
    expected.ExpectMatches(ReadScreen(*device));
    device->EndFrame();
}

TEST_F(RenderDeviceTest, RoundedRectHasAntialiasedCornersAndSolidSides) {
    device->BeginFrame({0, 0, 0, 1});
    device->FillRoundedRect({2, 1, 12, 10}, 4, {1, 1, 1, 1});
    const PixelImage screen = ReadScreen(*device);
    auto value = [&](int x, int y) { return int(screen.Pixel(x, y)[0]); };
    EXPECT_EQ(value(2, 1), 0); // the corner pixels lie outside the disc
    EXPECT_EQ(value(13, 10), 0);
    EXPECT_EQ(value(2, 5), 255); // the sides are solid
    EXPECT_EQ(value(8, 1), 255);
    EXPECT_EQ(value(8, 6), 255);
    EXPECT_EQ(value(1, 5), 0); // nothing outside the rectangle
    const int rim = value(3, 2);
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
    for (int y = 1; y <= 10; ++y) { // left-right and top-bottom symmetric
        for (int x = 2; x <= 13; ++x) {
            EXPECT_EQ(value(x, y), value(15 - x, y)) << x << "," << y;
            EXPECT_EQ(value(x, y), value(x, 11 - y)) << x << "," << y;
        }
    }
    device->EndFrame();
}

TEST_F(RenderDeviceTest, RoundedRectWithoutRadiusIsAPlainFill) {
    device->BeginFrame(kClear);
    device->FillRoundedRect({1, 1, 3, 3}, 0, {1, 0, 0, 1});
    device->FillRoundedRect({6, 1, 1, 3}, 5, {1, 0, 0, 1}); // a radius beyond half the width is clamped
    ReferencePicture expected(kWidth, kHeight, kClearBytes);
    expected.PaintRect(1, 1, 3, 3, kRed);
    expected.PaintRect(6, 1, 1, 3, kRed);
    expected.ExpectMatches(ReadScreen(*device));
    device->EndFrame();
}

TEST_F(RenderDeviceTest, NineSliceKeepsCornerPixelsAndStretchesEdges) {
    // A 3x3 picture whose every texel differs; one-texel borders.
    TestPixels tile{{}, 3, 3};
    for (int i = 0; i < 9; ++i) {
        tile.bytes.insert(tile.bytes.end(), {uint8_t(20 * i), uint8_t(255 - 20 * i), 7, 255});
    }
    device->BeginFrame(kClear);
    const TextureHandle texture = device->Upload(tile.Source(9));
    device->DrawNineSlice(texture, texture.Bounds(), {1, 1, 1, 1}, {4, 2, 7, 5}, 1, {}, Filter::Nearest);
    ReferencePicture expected(kWidth, kHeight, kClearBytes);
    for (int y = 2; y < 7; ++y) {
        for (int x = 4; x < 11; ++x) {
            const int column = x == 4 ? 0 : (x == 10 ? 2 : 1);
            const int rowFromTop = y == 6 ? 0 : (y == 2 ? 2 : 1);
            const int i = rowFromTop * 3 + column;
            expected.Paint(x, y, {uint8_t(20 * i), uint8_t(255 - 20 * i), 7, 255});
        }
    }
    expected.ExpectMatches(ReadScreen(*device));
    device->EndFrame();
}

TEST_F(RenderDeviceTest, LinearFilterBlendsNeighboursWhereNearestKeepsHardEdges) {
    const TestPixels pair{{0, 0, 0, 255, 255, 255, 255, 255}, 2, 1};
    device->BeginFrame(kClear);
    const TextureHandle texture = device->Upload(pair.Source(5));
    device->DrawImage(texture, texture.Bounds(), {0, 0, 8, 1}, {}, Filter::Nearest);
    device->DrawImage(texture, texture.Bounds(), {0, 1, 8, 1}, {}, Filter::Linear);
    const PixelImage screen = ReadScreen(*device);
    int previous = -1, between = 0;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(screen.Pixel(x, 0)[0], x < 4 ? 0 : 255) << x;
        const int value = screen.Pixel(x, 1)[0];
        EXPECT_GE(value, previous) << x; // a ramp from black to white
        between += value > 0 && value < 255;
        previous = value;
    }
    EXPECT_GE(between, 2);
    device->EndFrame();
}

TEST_F(RenderDeviceTest, ReadPixelsCountsFromTheBottomLeftAndRejectsRectsOffScreen) {
    device->BeginFrame(kClear);
    device->FillRect({0, 0, 1, 1}, {1, 0, 0, 1});                    // bottom-left pixel
    device->FillRect({kWidth - 1, kHeight - 1, 1, 1}, {0, 0, 1, 1}); // top-right pixel
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ((std::vector<uint8_t>(screen.rgba.begin(), screen.rgba.begin() + 4)),
              (std::vector<uint8_t>{255, 0, 0, 255})); // the buffer starts with the bottom row
    EXPECT_EQ(PixelAt(screen, kWidth - 1, kHeight - 1), kBlue);

    auto corner = device->ReadPixels({kWidth - 2, kHeight - 1, 2, 1});
    ASSERT_TRUE(corner.ok()) << corner.error();
    EXPECT_EQ(corner->width, 2);
    EXPECT_EQ(corner->height, 1);
    EXPECT_EQ(PixelAt(corner.value(), 0, 0), kClearBytes);
    EXPECT_EQ(PixelAt(corner.value(), 1, 0), kBlue);

    auto outside = device->ReadPixels({kWidth - 2, 0, 4, 1});
    ASSERT_FALSE(outside.ok());
    EXPECT_NE(outside.error().find("is not inside the 24x16 screen"), std::string::npos) << outside.error();
    EXPECT_FALSE(device->ReadPixels({0, 0, 0, 0}).ok());
    device->EndFrame();
}

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first
};

DecodedPng DecodePng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    DecodedPng out;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return out;
    }
    png.format = PNG_FORMAT_RGBA;
    out.width = int(png.width);
    out.height = int(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << png.message;
    }
    return out;
}

TEST_F(RenderDeviceTest, ScreenshotIsAPngOfTheScreenTopRowFirst) {
    const std::string dir = TempDir("screenshot");
    DrawScene(*device);
    const PixelImage screen = ReadScreen(*device);
    const std::string path = dir + "/shot.png";
    const Status saved = device->SaveScreenshot(path);
    ASSERT_TRUE(saved.ok()) << saved.error();
    device->EndFrame();

    const DecodedPng png = DecodePng(path);
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* fileRow = png.rgba.data() + size_t((kHeight - 1 - y) * kWidth * 4);
        EXPECT_EQ(std::memcmp(fileRow, screen.Pixel(0, y), size_t(kWidth * 4)), 0)
            << "row " << y << " from the bottom";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RenderDeviceTest, ScreenshotIntoAMissingFolderFailsNamingThePath) {
    device->BeginFrame(kClear);
    const Status saved = device->SaveScreenshot("/nonexistent-folder/shot.png");
    device->EndFrame();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("Screenshot /nonexistent-folder/shot.png: "), std::string::npos)
        << saved.error();
}

TEST_F(RenderDeviceTest, HeadlessResizeMakesANewScreenAndDropsTextures) {
    LogCapture log;
    Log::SetQuiet(true);
    const TestPixels red = Solid(1, 1, kRed);
    device->BeginFrame(kClear);
    const TextureHandle before = device->Upload(red.Source(1));
    device->EndFrame();

    device->Resize(5, 7);
    EXPECT_EQ(device->ScreenSize(), (PixelSize{5, 7}));
    device->BeginFrame(kClear);
    device->DrawImage(before, before.Bounds(), {0, 0, 1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DrawImage: texture 1 is not uploaded"));
    const TextureHandle after = device->Upload(red.Source(1));
    EXPECT_EQ(device->UploadCount(), 2);
    device->DrawImage(after, after.Bounds(), {4, 6, 1, 1}); // the new top-right corner
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(screen.width, 5);
    EXPECT_EQ(PixelAt(screen, 4, 6), kRed);
    EXPECT_EQ(PixelAt(screen, 0, 0), kClearBytes);
    device->EndFrame();

    device->Resize(0, 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Resize to 0x7 ignored"));
    EXPECT_EQ(device->ScreenSize(), (PixelSize{5, 7}));
    Log::SetQuiet(false);
}

TEST_F(RenderDeviceTest, HeadlessCreationRejectsBadSizes) {
    for (PixelSize size : {PixelSize{0, 10}, PixelSize{10, -1}, PixelSize{20000, 10}}) {
        auto created = SdlRenderDevice::CreateHeadless(size.width, size.height);
        ASSERT_FALSE(created.ok());
        EXPECT_NE(created.error().find("size outside 1..16384"), std::string::npos) << created.error();
    }
}

// A real SDL window (under the dummy video driver, which am_test selects) with the software renderer:
// the window path must give the headless pixels exactly.
class RenderWindowTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE); }
    void TearDown() override { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
};

TEST_F(RenderWindowTest, WindowedDeviceDrawsTheHeadlessPicture) {
    auto window = SdlWindow::Create({"render test", kWidth, kHeight, false, true});
    ASSERT_TRUE(window.ok()) << window.error();
    auto windowed = SdlRenderDevice::CreateForWindow(*window.value());
    ASSERT_TRUE(windowed.ok()) << windowed.error();
    auto headless = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(headless.ok()) << headless.error();
    EXPECT_TRUE(windowed.value()->Windowed());
    EXPECT_FALSE(headless.value()->Windowed());

    const ReferencePicture expected = DrawScene(*windowed.value());
    const PixelImage inWindow = ReadScreen(*windowed.value());
    windowed.value()->EndFrame();
    DrawScene(*headless.value());
    const PixelImage offscreen = ReadScreen(*headless.value());
    headless.value()->EndFrame();

    expected.ExpectMatches(inWindow);
    EXPECT_EQ(inWindow.rgba, offscreen.rgba);
}

// Batching renderers (GL, or any with batching on) read a texture's filter when the queued draws run.
TEST_F(RenderWindowTest, EachDrawKeepsItsOwnFilterWhenDrawsAreBatched) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    auto window = SdlWindow::Create({"batching", kWidth, kHeight, false, true});
    ASSERT_TRUE(window.ok()) << window.error();
    auto device = SdlRenderDevice::CreateForWindow(*window.value());
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    ASSERT_TRUE(device.ok()) << device.error();
    const TestPixels pair{{0, 0, 0, 255, 255, 255, 255, 255}, 2, 1};
    RenderDevice& d = *device.value();
    d.BeginFrame(kClear);
    const TextureHandle texture = d.Upload(pair.Source(5));
    d.DrawImage(texture, texture.Bounds(), {0, 0, 8, 1}, {}, Filter::Nearest);
    d.DrawImage(texture, texture.Bounds(), {0, 1, 8, 1}, {}, Filter::Linear);
    d.DrawImage(texture, texture.Bounds(), {0, 2, 8, 1}, {}, Filter::Nearest);
    const PixelImage screen = ReadScreen(d);
    d.EndFrame();
    int blended = 0;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(screen.Pixel(x, 0)[0], x < 4 ? 0 : 255) << x;
        EXPECT_EQ(screen.Pixel(x, 2)[0], x < 4 ? 0 : 255) << x;
        blended += screen.Pixel(x, 1)[0] > 0 && screen.Pixel(x, 1)[0] < 255;
    }
    EXPECT_GE(blended, 2);
}

TEST_F(RenderWindowTest, WindowTakesTitleIconAndSizeInPixels) {
    auto window = SdlWindow::Create({"first", 30, 20, true, true});
    ASSERT_TRUE(window.ok()) << window.error();
    SdlWindow& w = *window.value();
    w.SetTitle("second");
    EXPECT_STREQ(SDL_GetWindowTitle(w.Native()), "second");
    const TestPixels icon = Solid(4, 4, kRed);
    EXPECT_TRUE(w.SetIcon(icon.Source(0)).ok());
    EXPECT_FALSE(w.SetIcon({0, 0, 4, 4, 4, nullptr, 16, false}).ok());

    EXPECT_EQ(w.SizeInPixels(), (PixelSize{30, 20}));
    const ScreenMapping mapping = w.Mapping();
    EXPECT_EQ(mapping.pixelWidth, 30);
    EXPECT_EQ(mapping.pixelHeight, 20);
    EXPECT_EQ(mapping.pixelsPerPointX, 1.0f);

    auto device = SdlRenderDevice::CreateForWindow(w);
    ASSERT_TRUE(device.ok()) << device.error();
    device.value()->Resize(24, 16); // the window follows, and the screen follows the window
    EXPECT_EQ(w.SizeInPixels(), (PixelSize{24, 16}));
    device.value()->BeginFrame(kClear);
    EXPECT_EQ(device.value()->ScreenSize(), (PixelSize{24, 16}));
    device.value()->EndFrame();
}

} // namespace
