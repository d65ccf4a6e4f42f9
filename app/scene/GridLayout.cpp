/*
 * Counts only the children it places, so a hidden or destroyed one leaves no empty cell, then
 * turns that count into columns, rows and, if asked, the object's height.
 */
#include "app/scene/GridLayout.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

int GridLayout::Columns(float width, float cell, float gap) {
    if (cell <= 0) {
        return 1;
    }
    // The last cell in a row needs no gap after it, so one gap is added to the width: (860 + 20) /
    // (200 + 20) gives 4 columns.
    return std::max(1, static_cast<int>(std::floor((width + gap) / (cell + gap))));
}

void GridLayout::Arrange() {
    SceneObject& object = Object();
    const int columns = Columns(object.Layout().Size().x, cellSize.x, spacing);
    int index = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (child.IsDestroyed() || !child.ActiveSelf()) {
            continue;
        }
        LayoutRect& layout = child.Layout();
        layout.SetAnchorMin({0, 1});
        layout.SetAnchorMax({0, 1});
        layout.SetPivot({0, 1});
        layout.SetSizeDelta(cellSize);
        const float fromStart = static_cast<float>(index % columns) * (cellSize.x + spacing);
        const float x = rightToLeft ? object.Layout().Size().x - cellSize.x - fromStart : fromStart;
        const float y = static_cast<float>(index / columns) * (cellSize.y + spacing);
        layout.SetAnchoredPosition({x, -y});
        ++index;
    }
    if (fitHeight) {
        // Rounds up: 9 cells in 4 columns make 3 rows, 3 × 220 - 20 = 640 high. No cells give 0
        // rather than a negative gap.
        const int rows = (index + columns - 1) / columns;
        const float height = rows == 0 ? 0 : static_cast<float>(rows) * (cellSize.y + spacing) - spacing;
        object.Layout().SetSizeDelta({object.Layout().sizeDelta().x, height});
    }
}
