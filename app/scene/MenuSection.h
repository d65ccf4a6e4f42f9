#pragma once
// MenuSection: the menu panel that the square's menu button opens (Save and Load, and a column with
// room for more entries), the save/load window with its scrolling grid of slot buttons and the
// more-slots button, and the MenuController that runs them and watches the Escape key.

struct SceneAssembly;

class MenuSection {
  public:
    static void Build(SceneAssembly& a);
};
