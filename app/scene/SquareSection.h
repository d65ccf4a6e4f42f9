#pragma once
// SquareSection: the avatar's square at the top-right corner: the avatar (Layers) with its part templates,
// the menu, share and export buttons, and the row of random / clear layer / clear all buttons.

struct SceneAssembly;

class SquareSection {
  public:
    static void Build(SceneAssembly& a);
};
