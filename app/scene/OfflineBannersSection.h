#pragma once
// OfflineBannersSection: the app's own self-promotion banners at the bottom of the editor's canvas,
// with the three built-in banners and the configuration address the program was started with.

struct SceneAssembly;

class OfflineBannersSection {
  public:
    static void Build(SceneAssembly& a);
};
