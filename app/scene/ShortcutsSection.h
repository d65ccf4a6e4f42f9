#pragma once
// ShortcutsSection: the editor's keyboard shortcuts, quiet while a panel, the export overlay or the
// game covers the editor.

struct SceneAssembly;

class ShortcutsSection {
  public:
    static void Build(SceneAssembly& a);
};
