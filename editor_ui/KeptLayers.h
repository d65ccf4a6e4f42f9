#pragma once
// KeptLayers: the tab bar's way to keep layers while randomising. A long press on a tab's icon keeps
// its layer or lets it go again (Layers::SetKept), and every icon of a kept layer shows its badge.
// Attached after the start-up has made the tabs.

#include <string>

class Layers;
class TabViewController;

class KeptLayers {
  public:
    static void Attach(Layers& layers, TabViewController& tabViewController);
    // Shows the badge on the icons of the kept layers, hides it on the others.
    static void ShowBadges(const Layers& layers, const TabViewController& tabViewController);
    static void Toggle(Layers& layers, TabViewController& tabViewController, const std::string& title);
};
