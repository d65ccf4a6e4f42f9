#pragma once
// ButtonColors: a button's colour set. The target graphic's state tint fades to the colour of the
// button's state times colorMultiplier over fadeDuration seconds of the frame clock.

#include "platform/base/RgbaColor.h"

struct ButtonColors {
    RgbaColor normalColor = RgbaColor::white;
    RgbaColor highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    RgbaColor pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    RgbaColor selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    RgbaColor disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};
