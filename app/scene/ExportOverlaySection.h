#pragma once
// ExportOverlaySection: the overlay shown while a picture is composed: loading frames, progress bar and
// percentage.

struct SceneAssembly;

class ExportOverlaySection {
  public:
    static void Build(SceneAssembly& a);
};
