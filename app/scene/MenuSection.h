#pragma once
// MenuSection: the menu panel, opened and closed by the square's menu button.

struct SceneAssembly;

class MenuSection {
  public:
    static void Build(SceneAssembly& a);
};
