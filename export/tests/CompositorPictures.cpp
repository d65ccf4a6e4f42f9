#include "export/tests/CompositorPictures.h"

#include <random>

std::shared_ptr<Texture> CompositorPictures::Solid(int width, int height, Color32 color,
                                                   TextureFormat format) {
    auto texture = std::make_shared<Texture>(width, height, format, "solid");
    uint8_t* p = texture->MutableData();
    const uint8_t channels[4] = {color.r, color.g, color.b, color.a};
    int bytesPerPixel = texture->BytesPerPixel();
    for (size_t i = 0; i < static_cast<size_t>(width) * height * bytesPerPixel; ++i) {
        p[i] = channels[i % bytesPerPixel];
    }
    return texture;
}

std::shared_ptr<Texture> CompositorPictures::Noise(int width, int height, uint32_t seed, int clearShare,
                                                   TextureFormat format) {
    auto texture = std::make_shared<Texture>(width, height, format, "noise" + std::to_string(seed));
    std::mt19937 random(seed);
    uint8_t* p = texture->MutableData();
    int bytesPerPixel = texture->BytesPerPixel();
    uint32_t kind = 0;
    for (int i = 0; i < width * height; ++i, p += bytesPerPixel) {
        if (i % 8 == 0) {
            kind = random() % 256;
        }
        uint32_t bits = random();
        p[0] = bits & 0xff;
        p[1] = (bits >> 8) & 0xff;
        p[2] = (bits >> 16) & 0xff;
        if (bytesPerPixel == 4) {
            uint8_t alpha = (bits >> 24) & 0xff;
            p[3] = static_cast<int>(kind) < clearShare ? 0 : kind % 2 == 0 ? 255 : alpha;
        }
    }
    return texture;
}

CompositionImage CompositorPictures::Image(std::shared_ptr<Texture> texture, float width, RgbaColor color,
                                           bool enabled) {
    return CompositionImage{std::move(texture), enabled, color, width};
}

PlacementLookup CompositorPictures::Table(std::map<std::string, PlacementEntry> entries) {
    return [entries = std::move(entries)](std::string_view key) -> std::optional<PlacementEntry> {
        auto found = entries.find(std::string(key));
        if (found == entries.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

Color32 CompositorPictures::At(const Texture& texture, int x, int y) {
    const uint8_t* p = texture.Data() + static_cast<size_t>(y) * texture.RowStride() +
                       static_cast<size_t>(x) * texture.BytesPerPixel();
    return {p[0], p[1], p[2], texture.BytesPerPixel() == 4 ? p[3] : uint8_t{255}};
}
