#pragma once
// ColumnLayout: stacks its object's active children from the top, each across the whole width and as
// tall as it already is, with a fixed gap, every frame after the updates: an entry that is hidden
// (the Privacy entry outside the consent countries) leaves no hole, and the card holding the column
// ends below its last entry rather than where the whole set of entries would.

#include "platform/scene/Component.h"

class CardFit;

class ColumnLayout : public Component {
  public:
    // Canvas units between two children.
    float spacing = 20;
    // The card whose height follows the column's, and its height besides the column.
    CardFit* card = nullptr;
    float cardChrome = 0;

    // Returns the height of the stacked children.
    float Arrange();

  protected:
    void LateUpdate() override;
};
