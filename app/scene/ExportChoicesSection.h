#pragma once
// ExportChoicesSection: the panel of export choices that a long press on the export button opens:
// four sizes, three frames, the background left out or not, and the export itself.

struct SceneAssembly;

class ExportChoicesSection {
  public:
    static void Build(SceneAssembly& a);
};
