#pragma once
// ColorPickerStyle: the sizes, colours and picture resolutions of a colour picker, in the units of the
// parent it is built under (canvas units by default: a 1080-wide phone canvas). The picker stacks, from
// the top: the saturation-value square, the hue bar, the hexadecimal row and the three channel sliders.

#include "platform/base/RgbaColor.h"

struct ColorPickerStyle {
    float width = 900;         // the square's side and the length of every row
    float gap = 40;            // between rows
    float hueBarHeight = 60;   // the hue strip
    float hexRowHeight = 90;   // the preview swatch and the "#RRGGBB" text
    float sliderHeight = 90;   // one channel slider row; its drag area is the whole row height
    float trackHeight = 36;    // the channel gradient inside a slider row
    float labelWidth = 70;     // the channel letter left of a track
    float valueWidth = 130;    // the 0..255 value right of a track
    float areaHandleSize = 64; // the round handle of the square
    float knobSize = 76;       // the round handles of the hue bar and the sliders
    float ringWidth = 8;       // the white ring around a handle's colour
    float fontSize = 44;
    float cornerRadius = 16; // the preview swatch

    RgbaColor textColor{0.2f, 0.2f, 0.2f, 1};
    RgbaColor ringColor = RgbaColor::white;
    RgbaColor outlineColor{0, 0, 0, 0.35f}; // keeps white handles visible on white

    // Texels of the generated pictures. The square's colours are bilinear in saturation and value, so a
    // small picture filtered linearly is already exact; the hue strip has six linear pieces.
    int areaTextureSize = 64;
    int stripTextureWidth = 256;
};
