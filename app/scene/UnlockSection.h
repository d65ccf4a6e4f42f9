#pragma once
// UnlockSection: the unlock panel that a locked tile opens.

struct SceneAssembly;

class UnlockSection {
  public:
    static void Build(SceneAssembly& a);
};
