#include "export/tests/CompositorReference.h"

#include "platform/base/Log.h"

#include <cassert>
#include <string>

namespace {

constexpr int kSide = 1024;

float Clamp01(float value) {
    if (value < 0) {
        return 0;
    }
    if (value > 1) {
        return 1;
    }
    return value;
}

// The image's pixel array, tinted when its colour is not white.
std::vector<RgbaColor> ReadTinted(const CompositionImage& image) {
    std::vector<RgbaColor> pixels = image.texture->GetPixels();
    if (!CompositorReference::IsWhite(image.color)) {
        CompositorReference::colorize(pixels, image.color);
    }
    return pixels;
}

void DrawLayer(const CompositionLayer& layer, const PlacementLookup& placements,
               std::vector<RgbaColor>& firstLayer) {
    int j = 0;
    for (const CompositionImage& image : layer.images) {
        std::vector<RgbaColor> pixels = ReadTinted(image);
        std::string key = layer.title + "_" + std::to_string(layer.currentParts.at(j));
        int finishX = 0;
        int finishY = 0;
        if (std::optional<PlacementEntry> entry = placements(key)) {
            finishX = (*entry)[1];
            finishY = (*entry)[2];
        }
        int size = static_cast<int>(image.width);
        firstLayer = CompositorReference::Merge(firstLayer, pixels, finishX, finishY, size);
        ++j;
    }
}

} // namespace

bool CompositorReference::IsWhite(RgbaColor c) {
    float dr = c.r - 1.0f;
    float dg = c.g - 1.0f;
    float db = c.b - 1.0f;
    float da = c.a - 1.0f;
    float squared = dr * dr + dg * dg + db * db + da * da;
    return squared < 9.99999944e-11f;
}

std::vector<RgbaColor>& CompositorReference::colorize(std::vector<RgbaColor>& pixels, RgbaColor color) {
    for (RgbaColor& p : pixels) {
        p = {p.r * color.r, p.g * color.g, p.b * color.b, p.a * color.a};
    }
    return pixels;
}

std::vector<RgbaColor>& CompositorReference::Merge(std::vector<RgbaColor>& sourcePixels,
                                                   const std::vector<RgbaColor>& destinationPixels,
                                                   int finishX, int finishY, int size) {
    int startX = kSide - size - finishX;
    int startY = kSide - size - finishY;
    if (size <= 0) {
        return sourcePixels;
    }
    assert(destinationPixels.size() >= static_cast<size_t>(size) * size);
    int length = static_cast<int>(sourcePixels.size());
    for (int r = 0; r < size; ++r) {
        int y = startY + r;
        if (y >= kSide) {
            break;
        }
        for (int c = 0; c < size; ++c) {
            int x = startX + c;
            int index = y * kSide + x;
            if (x < 1 || x > kSide - 1 || index < 1) {
                continue;
            }
            if (index > length - 10) {
                Log::Info(std::to_string(index));
            }
            RgbaColor s = sourcePixels[index];
            RgbaColor d = destinationPixels[r * size + c];
            if (s.a == 0) {
                sourcePixels[index] = d;
                continue;
            }
            float t = Clamp01(d.a);
            sourcePixels[index] = {s.r + (d.r - s.r) * t, s.g + (d.g - s.g) * t, s.b + (d.b - s.b) * t,
                                   s.a + (d.a - s.a) * t + d.a};
        }
    }
    return sourcePixels;
}

std::optional<Texture> CompositorReference::Compose(std::span<const CompositionLayer> layers,
                                                    const PlacementLookup& placements) {
    size_t n = layers.size();
    size_t i = 0;
    std::vector<RgbaColor> firstLayer;
    for (; i < n; ++i) {
        const CompositionLayer& layer = layers[i];
        if (!layer.images.empty() && layer.images.front().texture) {
            firstLayer = ReadTinted(layer.images.front());
            break;
        }
    }
    if (i == n) {
        return std::nullopt;
    }
    for (; i < n; ++i) {
        const CompositionLayer& layer = layers[i];
        if (!layer.images.empty() && layer.images.front().enabled && layer.images.front().texture) {
            DrawLayer(layer, placements, firstLayer);
        }
    }
    Texture texture(kSide, kSide, TextureFormat::RGBA32);
    texture.SetPixels(firstLayer);
    return texture;
}

long FirstDifference(const Texture& a, const Texture& b) {
    const size_t length = a.RowStride() * a.height();
    for (size_t i = 0; i < length; ++i) {
        if (a.Data()[i] != b.Data()[i]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}
