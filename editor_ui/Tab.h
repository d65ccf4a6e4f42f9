#pragma once
// Tab: one tab of the editor's tab bar, belonging to one avatar layer. A grid tab shows the layer's
// parts in the part grid, a palette tab colours the layer's tagged regions. Selecting a tab with a
// tab bar enlarges its icon and lets it fill the working area; selecting it without one (the bar
// moving on to another tab) only shrinks the icon back.

#include "platform/pictures/Sprite.h"

#include <memory>
#include <string>

class Layers;
class TabIcon;
class TabViewController;

class Tab {
  public:
    // Scale of the selected tab's icon.
    static constexpr float kSelectedScale = 1.18f;

    Tab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon);
    virtual ~Tab() = default;
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    // `tabViewController` null deselects.
    virtual void Select(TabViewController* tabViewController);
    virtual bool isPalette() const { return false; }

    const std::string& GetTitle() const { return title; }
    const std::shared_ptr<Sprite>& GetIcon() const { return icon; }

    Layers* layers;
    std::shared_ptr<Sprite> icon;
    // The layer's title, or "temp_selected" for a palette tab's temporary part chooser.
    std::string title;
    // The icon that represents the tab in the bar; set when the tab is added (or borrowed).
    TabIcon* tabIcon = nullptr;
};
