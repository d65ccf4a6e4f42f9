#include "platform/ui/picker/HsvColor.h"

#include "platform/base/ColorUtils.h"

namespace {

float Clamp01(float x) {
    return x > 0 ? (x < 1 ? x : 1) : 0;
}

} // namespace

RgbaColor HsvColor::ToRgb() const {
    return ColorUtils::HSVToRGB(h, s, v);
}

HsvColor HsvColor::Clamped() const {
    return {Clamp01(h), Clamp01(s), Clamp01(v)};
}

HsvColor HsvColor::FromRgb(RgbaColor c, HsvColor previous) {
    HsvColor hsv;
    ColorUtils::RGBToHSV(c, hsv.h, hsv.s, hsv.v);
    if (hsv.v <= 0) {
        hsv.h = previous.h;
        hsv.s = previous.s;
    } else if (hsv.s <= 0) {
        hsv.h = previous.h;
    }
    return hsv;
}
