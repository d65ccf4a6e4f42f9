#pragma once
// RgbaColor: the colour every picture operation works in, four floats nominally 0..1 (a composition
// canvas may hold alpha above 1). Color32 is its 8-bit stored form, as texture bytes hold it.

#include <cstdint>

struct RgbaColor {
    float r = 0, g = 0, b = 0, a = 0;

    // Exact comparison of all four components: colour keys and "is it white" tests rely on it.
    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;

    static const RgbaColor white;
    static const RgbaColor black;
    static const RgbaColor clear;
};

inline constexpr RgbaColor RgbaColor::white{1, 1, 1, 1};
inline constexpr RgbaColor RgbaColor::black{0, 0, 0, 1};
inline constexpr RgbaColor RgbaColor::clear{0, 0, 0, 0};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;

    // One channel to 8 bits: clamped to 0..1 (NaN counts as 0) and rounded to the nearest level.
    static constexpr uint8_t ToByte(float v) {
        float c = v > 0 ? (v < 1 ? v : 1) : 0;
        return static_cast<uint8_t>(c * 255.0f + 0.5f);
    }
    // One 8-bit level as a float channel: exactly level / 255.
    static constexpr float ToFloat(uint8_t level) { return static_cast<float>(level) / 255.0f; }

    static constexpr Color32 From(RgbaColor c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    constexpr RgbaColor ToColor() const { return {ToFloat(r), ToFloat(g), ToFloat(b), ToFloat(a)}; }
};
