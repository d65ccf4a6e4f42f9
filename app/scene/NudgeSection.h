#pragma once
// NudgeSection: the small bar along the avatar square's right edge that moves the current tab's
// part up, down, left or right and makes it larger or smaller, a step a tap (one undo step each).
// It shows while a tab whose part can move is open.

struct SceneAssembly;

class NudgeSection {
  public:
    static void Build(SceneAssembly& a);
};
