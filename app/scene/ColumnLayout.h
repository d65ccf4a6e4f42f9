#pragma once
// ColumnLayout: stacks its object's active children from the top, each across the whole width and as
// tall as it already is, with a fixed gap, every frame after the updates: an entry that is hidden
// (the Privacy entry outside the consent countries) leaves no hole.

#include "platform/scene/Component.h"

class ColumnLayout : public Component {
  public:
    // Canvas units between two children.
    float spacing = 20;

    void Arrange();

  protected:
    void LateUpdate() override { Arrange(); }
};
