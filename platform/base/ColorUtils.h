#pragma once
// ColorUtils: conversions between RGB and HSV (hue, saturation and value, each 0..1) and the parser
// for HTML colour texts ("#RRGGBB", "#RRGGBBAA" and the short "#RGB", "#RGBA").

#include "platform/base/RgbaColor.h"

#include <optional>
#include <string_view>

class ColorUtils {
  public:
    // Hue 0..1 (red 0, green 1/3, blue 2/3; below 1), saturation and value 0..1. Alpha is ignored.
    // Greys give hue 0 and saturation 0; black gives all three 0.
    static void RGBToHSV(RgbaColor color, float& h, float& s, float& v);
    // The inverse; any hue is taken modulo 1 (1 is red again). Alpha of the result is 1. Values are
    // not clamped, so a value above 1 gives channels above 1.
    static RgbaColor HSVToRGB(float h, float s, float v);

    // "#RRGGBB" (alpha 1), "#RRGGBBAA", "#RGB" and "#RGBA" (each digit doubled), hex digits in either
    // case; every component is exactly byte / 255. Anything else (no '#', other lengths, other
    // characters, white space) gives none.
    static std::optional<RgbaColor> ParseHtmlColor(std::string_view text);
};
