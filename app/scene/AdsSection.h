#pragma once
// AdsSection: the ad controller, the single instance through which the app reaches advertising.

struct SceneAssembly;

class AdsSection {
  public:
    static void Build(SceneAssembly& a);
};
