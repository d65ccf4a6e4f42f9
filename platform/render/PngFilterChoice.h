#pragma once
// PngFilterChoice: the filter libpng's writer picks for a row of 8-bit RGBA when it may use them all
// (its default): the least sum of the filtered bytes read as signed magnitudes, None, Sub, Up,
// Average and Paeth tried in that order and a later one taken only when its sum is smaller. Worked
// out here in vector registers, so that the writer can be told each row's filter instead of trying
// all five itself, and write the very same file several times faster.

#include <cstddef>
#include <cstdint>

class PngFilterChoice {
  public:
    // 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth. `prior` is the row above (zeros above the first).
    static int ForRgbaRow(const uint8_t* row, const uint8_t* prior, std::size_t bytes);
};
