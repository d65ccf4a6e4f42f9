#pragma once
// LinkSection: the menu's "Copy link" entry and the component that makes and opens avatar links
// (AvatarLinks, on the editor's root as "Editor/AvatarLinks").

struct SceneAssembly;

class LinkSection {
  public:
    // The menu's entries above this one.
    static constexpr int kEntryIndex = 5;

    static void Build(SceneAssembly& a);
};
