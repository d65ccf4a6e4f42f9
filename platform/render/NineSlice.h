#pragma once
// Nine-slice arithmetic: splits a picture with fixed borders into up to nine pieces so its corners keep
// their size while the edges and the middle stretch over the target (rounded panels and buttons).

#include <array>

#include "platform/base/Geometry.h"
#include "platform/render/RenderTypes.h"

struct NineSlicePiece {
    Rect source, target;
};

struct NineSlicePieces {
    std::array<NineSlicePiece, 9> pieces;
    int count = 0; // pieces with no area are left out
};

// The borders are drawn borderScale times their size in source pixels; where the target is too
// small for two opposite borders, both shrink in proportion and the middle vanishes.
NineSlicePieces ComputeNineSlice(const Rect& source, const Insets& border, const Rect& target,
                                 float borderScale);
