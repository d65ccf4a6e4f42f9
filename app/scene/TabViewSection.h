#pragma once
// TabViewSection: the tab view the avatar controller stretches over the rest of the screen: the tab bar in a
// horizontal scroll view, the pooled part grid in a masked one, and the palette with the colour picker.

struct SceneAssembly;

class TabViewSection {
  public:
    static void Build(SceneAssembly& a);
};
