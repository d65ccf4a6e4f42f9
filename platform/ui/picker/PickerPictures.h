#pragma once
// PickerPictures: paints the colour picker's gradients into existing textures (their size is kept, so
// repainting while the user drags allocates nothing). Texel i of n along an axis stands for i / (n - 1),
// so the first and last texels hold the exact end colours.

#include "platform/base/RgbaColor.h"

class Texture;

class PickerPictures {
  public:
    // The saturation-value square of a hue: saturation grows to the right, value upward. White at the
    // top left, the pure hue at the top right, black along the bottom.
    static void PaintSaturationValue(Texture& texture, float hue);
    // Every hue from red (0) through green and blue back to red (1), left to right.
    static void PaintHueStrip(Texture& texture);
    // One channel (0 red, 1 green, 2 blue) from 0 to 1, left to right, the other two as in `color`.
    static void PaintChannel(Texture& texture, RgbaColor color, int channel);
};
