#include "platform/driver/DeviceScreen.h"

#include <cstring>

Result<Texture> DeviceScreen::ReadPixels(int x, int y, int width, int height, TextureFormat format) {
    auto image = device.ReadPixels(Rect{float(x), float(y), float(width), float(height)});
    if (!image) {
        return MakeError(image.error());
    }
    const PixelImage& pixels = image.value();
    Texture texture = Texture::ForOverwrite(pixels.width, pixels.height, format, "screen");
    uint8_t* out = texture.MutableData();
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    if (format == TextureFormat::RGBA32) {
        std::memcpy(out, pixels.rgba.data(), count * 4);
        return texture;
    }
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(out + i * 3, pixels.rgba.data() + i * 4, 3);
    }
    return texture;
}
