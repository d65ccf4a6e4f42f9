#pragma once
// MemoryGameLayout: places the game's cards on its object in the grid of rows and columns that
// gives them the largest size, so that the field fills an upright screen as well as a lying one.
// It looks at its object's size after each frame's updates and moves the cards when it changed.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <vector>

class MemoryGameCard;

class MemoryGameLayout : public Component {
  public:
    // The cards in field order, and their width over their height.
    std::vector<MemoryGameCard*> cards;
    float cardAspect = 0.8f;
    // Canvas units between cards.
    float spacing = 24;

    struct Grid {
        int columns = 1;
        int rows = 1;
        Vec2 cardSize;
    };
    // The grid for `count` cards in an area of `size` whose cards come out largest.
    static Grid Fit(int count, Vec2 size, float aspect, float spacing);
    void Arrange();

  protected:
    void LateUpdate() override;

  private:
    Vec2 arrangedFor{-1, -1};
};
