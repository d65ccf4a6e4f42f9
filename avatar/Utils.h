#pragma once
// Utils: the colour texts of the avatar file and the palette.

#include "platform/base/Geometry.h"
#include "platform/base/RgbaColor.h"

#include <string>

class Utils {
  public:
    // "[r, g, b, a]", each component in the invariant general notation (InvariantNumber), so that
    // reading the text back gives the very same floats: opaque white is "[1, 1, 1, 1]". A component
    // that is not a finite number is written as a JSON string ("NaN", "Infinity", "-Infinity") so
    // that the avatar file stays valid JSON; the file reader takes such strings back.
    static std::string ColorToArray(RgbaColor c);
    // Red, green and blue times 255 (alpha ignored); the palette shows them as whole numbers.
    static Vec3 HexColor(RgbaColor c);
};
