#include "unlock/MemoryGameLayout.h"

#include "unlock/MemoryGameCard.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

MemoryGameLayout::Grid MemoryGameLayout::Fit(int count, Vec2 size, float aspect, float spacing) {
    Grid best;
    float bestHeight = -1;
    for (int columns = 1; columns <= std::max(count, 1); ++columns) {
        const int rows = (count + columns - 1) / columns;
        const float cellWidth = (size.x - spacing * float(columns - 1)) / float(columns);
        const float cellHeight = (size.y - spacing * float(rows - 1)) / float(rows);
        const float height = std::max(0.0f, std::min(cellHeight, cellWidth / aspect));
        if (height > bestHeight) {
            bestHeight = height;
            best = {columns, rows, {height * aspect, height}};
        }
    }
    return best;
}

void MemoryGameLayout::LateUpdate() {
    if (Object().Layout().Size() != arrangedFor) {
        Arrange();
    }
}

void MemoryGameLayout::Arrange() {
    const Vec2 size = Object().Layout().Size();
    arrangedFor = size;
    const Grid grid = Fit(static_cast<int>(cards.size()), size, cardAspect, spacing);
    // The grid is centred in the object.
    const Vec2 used{float(grid.columns) * grid.cardSize.x + float(grid.columns - 1) * spacing,
                    float(grid.rows) * grid.cardSize.y + float(grid.rows - 1) * spacing};
    for (size_t k = 0; k < cards.size(); ++k) {
        if (!cards[k]) {
            continue;
        }
        const int column = static_cast<int>(k) % grid.columns, row = static_cast<int>(k) / grid.columns;
        LayoutRect& rect = cards[k]->Object().Layout();
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(grid.cardSize);
        rect.SetAnchoredPosition(
            {-used.x / 2 + (float(column) + 0.5f) * grid.cardSize.x + float(column) * spacing,
             used.y / 2 - (float(row) + 0.5f) * grid.cardSize.y - float(row) * spacing});
    }
}
