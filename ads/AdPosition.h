#pragma once
// AdPosition: where a banner sits on the screen. Only Center, BottomLeft and the rest (placed like
// Bottom) are told apart by the banners that use it.

enum class AdPosition {
    BottomLeft = 0,
    Bottom = 1,
    BottomRight = 2,
    Right = 3,
    TopRight = 4,
    Top = 5,
    TopLeft = 6,
    Left = 7,
    Center = 8,
};
