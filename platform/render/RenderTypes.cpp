#include "platform/render/RenderTypes.h"

#include <cmath>

namespace {

uint8_t ToByte(float v) {
    if (!(v > 0)) { // also catches NaN
        return 0;
    }
    if (v >= 1) {
        return 255;
    }
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

} // namespace

Rgba8 ToRgba8(DrawColor color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}
