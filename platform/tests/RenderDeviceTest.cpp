#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRenderDevice.h"

#include "platform/base/Log.h"
#include "platform/tests/HeadlessDeviceTest.h"
#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string TempDir(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("am_render_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

using RenderDeviceTest = HeadlessDeviceTest;

TEST_F(RenderDeviceTest, HeadlessSceneMatchesTheReferencePixelByPixel) {
    const ReferencePicture expected = DrawTestScene(*device);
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
    DrawTestScene(*device);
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

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path;
        return bytes;
    }
    uint8_t chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return bytes;
}

// A screen of several bands of rows (the last one short), with rows of many kinds so that every
// filter gets chosen somewhere: the file is the one libpng's own writer makes of the screen's pixels,
// byte for byte, though the screen is read a band at a time and each row is told its filter.
TEST_F(RenderDeviceTest, ScreenshotInBandsIsTheFileLibpngWritesOfTheScreen) {
    constexpr int kTallWidth = 37, kTallHeight = 150;
    const std::string dir = TempDir("screenshot-bands");
    device->Resize(kTallWidth, kTallHeight);
    device->BeginFrame(kClear);
    for (int y = 0; y < kTallHeight; ++y) {
        const float shade = float((y * 37) % 101) / 100.0f;
        device->FillRect({0, float(y), float(kTallWidth), 1}, {shade, float(y % 7) / 6.0f, 1 - shade, 1});
        if (y % 5 == 0) {
            device->FillRect({float(y % kTallWidth), float(y), 3, 1}, {1, 1, 1, 1});
        }
    }
    for (int x = 0; x < kTallWidth; x += 6) {
        device->FillRect({float(x), 0, 2, float(kTallHeight)}, {0.2f, 0.5f, 0.9f, 0.5f});
    }
    const PixelImage screen = ReadScreen(*device);
    const std::string path = dir + "/shot.png";
    const Status saved = device->SaveScreenshot(path);
    device->EndFrame();
    ASSERT_TRUE(saved.ok()) << saved.error();

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = kTallWidth;
    png.height = kTallHeight;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const int bottomRowFirst = -kTallWidth * 4;
    ASSERT_TRUE(
        png_image_write_to_memory(&png, nullptr, &size, 0, screen.rgba.data(), bottomRowFirst, nullptr));
    std::vector<uint8_t> expected(size);
    ASSERT_TRUE(png_image_write_to_memory(&png, expected.data(), &size, 0, screen.rgba.data(), bottomRowFirst,
                                          nullptr));
    expected.resize(size);
    EXPECT_EQ(ReadWholeFile(path), expected);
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

} // namespace
