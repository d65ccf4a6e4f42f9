#pragma once
// GridLayout: lays its object's active children out in rows of equal cells from its top-left corner,
// every frame after the updates, so that children added at any time (the palette's swatches) find
// their places. The object's width decides how many cells fit in a row.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class GridLayout : public Component {
  public:
    // Canvas units: the side of a cell and the gap between cells.
    Vec2 cellSize{100, 100};
    float spacing = 20;
    // Grows the object's height to hold every row (a scroll view's content, anchored at the top).
    bool fitHeight = false;
    // Rows run from the right edge (a right-to-left language).
    bool rightToLeft = false;

    // The number of columns that fit in `width`, at least one.
    static int Columns(float width, float cell, float spacing);
    void Arrange();

  protected:
    void LateUpdate() override { Arrange(); }
};
