#include "platform/ui/picker/PickerPictures.h"

#include "platform/base/ColorUtils.h"
#include "platform/pictures/Texture.h"

#include <cassert>
#include <cstdint>

namespace {

float Step(int i, int count) {
    return count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
}

// Writes texel (x, y), y counted from the bottom row as the texture stores it.
void Put(uint8_t* data, const Texture& texture, int x, int y, RgbaColor c) {
    const Color32 bytes = Color32::From(c);
    uint8_t* texel = data + static_cast<size_t>(y) * texture.RowStride() +
                     static_cast<size_t>(x) * static_cast<size_t>(texture.BytesPerPixel());
    texel[0] = bytes.r;
    texel[1] = bytes.g;
    texel[2] = bytes.b;
    if (texture.BytesPerPixel() == 4) {
        texel[3] = 255;
    }
}

// Every row the same: the colour of each column.
template <class ColumnColor> void PaintColumns(Texture& texture, ColumnColor columnColor) {
    if (texture.width() == 0 || texture.height() == 0) {
        return;
    }
    uint8_t* data = texture.MutableData();
    for (int x = 0; x < texture.width(); ++x) {
        const RgbaColor c = columnColor(Step(x, texture.width()));
        for (int y = 0; y < texture.height(); ++y) {
            Put(data, texture, x, y, c);
        }
    }
}

} // namespace

void PickerPictures::PaintSaturationValue(Texture& texture, float hue) {
    if (texture.width() == 0 || texture.height() == 0) {
        return;
    }
    uint8_t* data = texture.MutableData();
    for (int y = 0; y < texture.height(); ++y) {
        const float v = Step(y, texture.height());
        for (int x = 0; x < texture.width(); ++x) {
            Put(data, texture, x, y, ColorUtils::HSVToRGB(hue, Step(x, texture.width()), v));
        }
    }
}

void PickerPictures::PaintHueStrip(Texture& texture) {
    PaintColumns(texture, [](float h) { return ColorUtils::HSVToRGB(h, 1, 1); });
}

void PickerPictures::PaintChannel(Texture& texture, RgbaColor color, int channel) {
    assert(channel >= 0 && channel < 3 && "channel is 0 (red), 1 (green) or 2 (blue)");
    PaintColumns(texture, [color, channel](float t) {
        RgbaColor c{color.r, color.g, color.b, 1};
        (channel == 0 ? c.r : channel == 1 ? c.g : c.b) = t;
        return c;
    });
}
