#pragma once
// RootSection: the editor's canvas with the theme, the label translator and the background fill.

struct SceneAssembly;

class RootSection {
  public:
    static void Build(SceneAssembly& a);
};
