#pragma once
// UnlockSection: the unlock offer (its button over the avatar's square and its panel, which locked
// tiles open too), the memory game that unlocks without a video, and the message after an unlock.

struct SceneAssembly;

class UnlockSection {
  public:
    static void Build(SceneAssembly& a);
};
