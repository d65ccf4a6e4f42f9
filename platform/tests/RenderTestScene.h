#pragma once
// The drawing tests' shared picture: a small scene drawn through RenderDevice, and the reference it
// must match, painted pixel by pixel the plain way. Used by the headless and the window tests.

#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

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
inline TestPixels Quad() {
    return {{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 2, 2};
}

inline TestPixels Solid(int width, int height, Rgba8 color) {
    TestPixels p{{}, width, height};
    for (int i = 0; i < width * height; ++i) {
        p.bytes.insert(p.bytes.end(), {color.r, color.g, color.b, color.a});
    }
    return p;
}

inline Rgba8 PixelAt(const PixelImage& image, int x, int y) {
    const uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline PixelImage ReadScreen(RenderDevice& device) {
    const PixelSize size = device.ScreenSize();
    auto image = device.ReadPixels({0, 0, float(size.width), float(size.height)});
    EXPECT_TRUE(image.ok()) << image.error();
    return image.ok() ? image.value() : PixelImage{};
}

// The test scene: a panel, an opaque picture, a tinted half-transparent picture and a clipped one.
// Returns what it should look like.
inline ReferencePicture DrawTestScene(RenderDevice& device) {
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
