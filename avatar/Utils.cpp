#include "avatar/Utils.h"

#include "avatar/InvariantNumber.h"

#include <cmath>

namespace {

std::string Component(float value) {
    std::string text = InvariantNumber::FormatFloat(value);
    return std::isfinite(value) ? text : "\"" + text + "\"";
}

} // namespace

std::string Utils::ColorToArray(RgbaColor c) {
    return "[" + Component(c.r) + ", " + Component(c.g) + ", " + Component(c.b) + ", " + Component(c.a) + "]";
}

Vec3 Utils::HexColor(RgbaColor c) {
    return {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
}
