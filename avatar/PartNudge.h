#pragma once
// PartNudge: how far the user moved and scaled a layer's part from where the sizes table puts it,
// in steps: up to two each way, a step moving the part by 6 % of its side (12 % at most) and scaling
// it by 5 % (10 % at most). The screen and the exported picture place a part by the same numbers.

#include <algorithm>
#include <cmath>

struct PartNudge {
    static constexpr int kMaxSteps = 2;
    static constexpr float kOffsetStep = 0.06f;
    static constexpr float kScaleStep = 0.05f;

    int x = 0;     // right
    int y = 0;     // up
    int scale = 0; // larger

    bool IsDefault() const { return x == 0 && y == 0 && scale == 0; }
    // This nudge moved by the given steps, each kept within kMaxSteps.
    PartNudge By(int dx, int dy, int dscale) const {
        return {Clamp(x + dx), Clamp(y + dy), Clamp(scale + dscale)};
    }
    static int Clamp(int steps) { return std::clamp(steps, -kMaxSteps, kMaxSteps); }
    static bool InRange(long long steps) { return steps >= -kMaxSteps && steps <= kMaxSteps; }

    // For a part of side `side` pixels: its nudged side, how far each edge moves out from the
    // centre's growth, and the move in pixels.
    int Side(int side) const {
        return std::max(1, static_cast<int>(std::lround(side * (1.0f + scale * kScaleStep))));
    }
    int Growth(int side) const { return (Side(side) - side) / 2; }
    int OffsetX(int side) const { return static_cast<int>(std::lround(x * kOffsetStep * side)); }
    int OffsetY(int side) const { return static_cast<int>(std::lround(y * kOffsetStep * side)); }

    bool operator==(const PartNudge&) const = default;
};
