#pragma once
// DiscMask: the coverage of an antialiased disc, from which rounded rectangles take their corners.

#include <cstdint>
#include <vector>

// A (2 radius) x (2 radius) coverage mask, top row first: 255 inside the disc, 0 outside, and a one
// pixel wide ramp across the rim (coverage = radius - distance of the pixel centre + 0.5, clamped).
std::vector<uint8_t> MakeDiscMask(int radius);
