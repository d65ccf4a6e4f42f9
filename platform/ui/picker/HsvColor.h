#pragma once
// HsvColor: the colour a picker holds while the user works it: hue, saturation and value, each 0..1.
// Converting from RGB keeps what the RGB colour does not define (the hue of a grey, the hue and the
// saturation of black) from the colour held before, so dragging to white or black never snaps the hue
// back to red.

#include "platform/base/RgbaColor.h"

struct HsvColor {
    float h = 0, s = 0, v = 0;

    friend bool operator==(const HsvColor&, const HsvColor&) = default;

    // Opaque RGB.
    RgbaColor ToRgb() const;
    // Each component clamped to 0..1 (NaN counts as 0).
    HsvColor Clamped() const;
    // `c` in HSV, with the hue (and, for black, the saturation) of `previous` where `c` has none.
    static HsvColor FromRgb(RgbaColor c, HsvColor previous);
};
