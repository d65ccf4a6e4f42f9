#pragma once
// ContactSheet: lays square pictures out in a grid with gaps on a light sheet, for looking at many
// avatars (or a layer's previews) at once.

#include "tools/content/Raster.h"

#include <vector>

class ContactSheet {
  public:
    ContactSheet(int count, int columns, int cell, int gap = 16);

    // Draws `picture` scaled into cell `index` (row by row).
    void Place(int index, const Raster& picture);
    const Raster& Picture() const { return sheet; }

  private:
    int columns;
    int cell;
    int gap;
    Raster sheet;
};
