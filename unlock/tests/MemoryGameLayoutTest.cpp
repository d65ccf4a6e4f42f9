#include "unlock/MemoryGameLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryGameLayoutTest, TwelveCardsStandUprightAndLieDown) {
    struct Case {
        Vec2 area;
        int columns, rows;
    };
    const Case cases[] = {
        {{1000, 1500}, 3, 4}, // an upright screen
        {{1800, 800}, 6, 2},  // a lying one
        {{1400, 900}, 4, 3},
    };
    for (const Case& c : cases) {
        const MemoryGameLayout::Grid grid = MemoryGameLayout::Fit(12, c.area, 0.8f, 20);
        EXPECT_EQ(grid.columns, c.columns) << c.area.x << "x" << c.area.y;
        EXPECT_EQ(grid.rows, c.rows) << c.area.x << "x" << c.area.y;
        EXPECT_NEAR(grid.cardSize.x / grid.cardSize.y, 0.8f, 1e-4);
        EXPECT_LE(grid.cardSize.x * float(grid.columns) + 20 * float(grid.columns - 1), c.area.x + 1e-3f);
        EXPECT_LE(grid.cardSize.y * float(grid.rows) + 20 * float(grid.rows - 1), c.area.y + 1e-3f);
    }
}

} // namespace
