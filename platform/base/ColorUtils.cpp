/*
 * Converts colours between RGB and HSV and reads HTML colour texts. Both conversions split the hue
 * circle into six sectors, so a hue times 6 gives a sector number and a position within it. The
 * parser checks the length first and leaves the digits to a helper, which relies on that check and
 * does no bounds test of its own.
 */
#include "platform/base/ColorUtils.h"

#include "platform/base/HexDigit.h"

#include <algorithm>
#include <cmath>

namespace {

// Reads `count` bytes written with `digitsPerByte` hex digits each (1 for the short forms, where a
// digit d stands for the byte dd). Returns false on any non-hex character.
bool ReadHexBytes(std::string_view digits, int digitsPerByte, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        int value = 0;
        for (int d = 0; d < digitsPerByte; ++d) {
            int digit = HexDigit(digits[i * digitsPerByte + d]);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + digit;
        }
        // Doubling a digit is d * 16 + d, hence 17: "8" gives 136 and "f" gives 255.
        out[i] = static_cast<uint8_t>(digitsPerByte == 1 ? value * 17 : value);
    }
    return true;
}

} // namespace

void ColorUtils::RGBToHSV(RgbaColor color, float& h, float& s, float& v) {
    float maxC = std::max({color.r, color.g, color.b});
    float minC = std::min({color.r, color.g, color.b});
    float range = maxC - minC;
    v = maxC;
    s = maxC > 0 ? range / maxC : 0;
    if (range <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (maxC == color.r) {
        sector = (color.g - color.b) / range;
    } else if (maxC == color.g) {
        sector = 2 + (color.b - color.r) / range;
    } else {
        sector = 4 + (color.r - color.g) / range;
    }
    h = sector / 6;
    // Reds leaning towards blue come out negative: (1, 0, 0.5) gives sector -0.5 and hue -0.083,
    // which wraps to 0.917.
    if (h < 0) {
        h += 1;
    }
}

RgbaColor ColorUtils::HSVToRGB(float h, float s, float v) {
    if (s == 0) {
        return {v, v, v, 1};
    }
    // Hue modulo 1 times 6; a hue just below a whole number rounds up to 6, which is red again.
    float scaled = std::isfinite(h) ? (h - std::floor(h)) * 6 : 0;
    int sector = std::min(static_cast<int>(scaled), 6) % 6;
    // Without the special case, a scaled hue of 6 wrapped to sector 0 would leave f at 6 instead
    // of 0. Normally f is 0 to 1: hue 0.5 gives sector 3 and f 0, so full saturation and value
    // yield (0, 1, 1), cyan.
    float f = sector == 0 && scaled >= 6 ? 0 : scaled - static_cast<float>(sector);
    float p = v * (1 - s);
    float q = v * (1 - s * f);
    float t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

std::optional<RgbaColor> ColorUtils::ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#') {
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    int digitsPerByte = n <= 4 ? 1 : 2;
    int count = static_cast<int>(n) / digitsPerByte;
    // Alpha starts at 255 and keeps it when the text has only three components.
    uint8_t bytes[4] = {0, 0, 0, 255};
    if (!ReadHexBytes(digits, digitsPerByte, count, bytes)) {
        return std::nullopt;
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}
