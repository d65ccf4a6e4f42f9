#pragma once
// ConsentSection: the consent panel with its under-16 question, the small age panel for countries
// that are not asked for consent, the privacy entry of the menu that reopens the consent panel, and
// the launch interstitial with its loading screen.

struct SceneAssembly;

class ConsentSection {
  public:
    static void Build(SceneAssembly& a);
};
