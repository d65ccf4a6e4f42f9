#pragma once
// MergeKernel: the per-row pixel arithmetic of the avatar composition, on one canvas row of float
// channels (four per pixel, as pixel arrays hold them) and rows of 8-bit texture bytes. Every result
// is bit for bit what the same steps give on whole float pixel arrays: levels become level / 255, a
// tint multiplies each channel once, blends run in single precision without fused operations.

#include "platform/base/RgbaColor.h"

#include <array>
#include <cstdint>

// The tinted float of every 8-bit level, per channel: level / 255 times the tint's channel, the
// very number a tinted pixel array holds, looked up instead of converted per pixel.
struct TintTable {
    std::array<std::array<float, 256>, 4> levels;
};

// When BlendRow may pass over fully transparent part pixels (see there).
enum class SkipClear {
    Never,
    // Over canvas pixels of nonzero alpha, tested pixel by pixel.
    OverNonzeroAlpha,
    // The whole canvas span is known to have nonzero alpha: no canvas pixel is tested.
    OverCoveredCanvas,
};

class MergeKernel {
  public:
    static TintTable MakeTable(RgbaColor tint);

    // Canvas pixels from texture bytes (3 or 4 per pixel; three give alpha 1), each channel multiplied
    // by `tint` (white leaves the levels as they are).
    static void LoadRow(const uint8_t* source, int bytesPerPixel, int count, const TintTable& tint,
                        float* canvas);

    // Blends `count` part pixels (texture bytes, tinted) onto the canvas pixels. A canvas pixel whose
    // alpha is exactly 0 takes the part pixel; otherwise with t = part alpha clamped to 0..1 colour
    // moves toward the part by t and alpha becomes s.a + (d.a - s.a) * t + d.a, not clamped.
    // Skipping fully transparent part pixels over a canvas of nonzero alpha is only valid when every
    // tint that reached the canvas and this one are finite and non-negative, so that such a blend
    // provably leaves the canvas pixel as it is; under such tints a nonzero canvas alpha stays
    // nonzero, which makes OverCoveredCanvas hold for the rest of a composition once it holds.
    static void BlendRow(const uint8_t* part, int bytesPerPixel, int count, const TintTable& tint,
                         SkipClear skipClearParts, float* canvas);

    // Whether every pixel of the canvas span has nonzero alpha (bits not all zero).
    static bool Covered(const float* canvas, int count);

    // Alpha times 2, colour unchanged: a canvas pixel blended with itself, for finite non-negative
    // values (the caller's precondition).
    static void DoubleAlpha(float* canvas, int count);

    // 8-bit RGBA bytes from canvas pixels: each channel clamped to 0..1 and rounded as Color32 does.
    static void StoreRow(const float* canvas, int count, uint8_t* target);
};
