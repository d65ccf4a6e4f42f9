#pragma once
// TextBitmap: an 8-bit coverage picture of a laid-out text block, as the renderer uploads it.

#include <cstdint>
#include <vector>

// `alpha` holds width * height bytes, row by row from the TOP row down, each row left to right, with no
// padding between rows: alpha[y * width + x], 0 = no ink, 255 = fully covered. (The engine's pixel
// arrays count rows from the bottom up; flip rows when converting.)
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;

    uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};
