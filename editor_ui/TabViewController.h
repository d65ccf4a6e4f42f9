#pragma once
// TabViewController: the editor's tab bar. It lays out one icon per tab in a horizontal row, selects
// a tab on a tap of its icon (after telling the avatar controller which layer is now current), lets
// the selected tab fill the working area (the part grid or the colour picker), shows and hides the
// picker's channel sliders and slides a pointer along the icons. The avatar controller drives it
// through EditorLink after its parts change.
//
// Scene set-up: an inactive icon template carrying a TabIcon; the bar's content object
// (iconsContainer, parent of the icons); the part grid with its scroll view and content object; the
// colour picker (its object holds the swatch container, so both show and hide together); the
// pointer; the two slider buttons (connected to showRGB and hideRGB) and the slider rows (RGBS, the
// picker's own ColorPicker::RGBS).

#include "avatar/EditorLink.h"

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ColorPicker;
class PointerController;
class ScrollView;
class Tab;
class TabIcon;
class TableViewController;

class TabViewController : public Component, public EditorLink {
  public:
    // Gap before the first icon and between icons; vertical inset of the icons.
    float padding = 20;
    // Side of an icon.
    int32_t iconsSize = 200;
    // The first icon at the bar's right edge and the next ones leftwards (a right-to-left language);
    // the scene then pivots the container and the icon template at their right edges.
    bool rightToLeft = false;

    // Scene references.
    TabIcon* iconTemplate = nullptr;
    SceneObject* iconsContainer = nullptr;
    // The part grid's content object (the grid's own partsContainerTransform).
    SceneObject* partsContainerTransform = nullptr;
    ColorPicker* colorPicker = nullptr;
    ScrollView* contentScrollRect = nullptr;
    // The bar's own scroll view (its viewport holds iconsContainer); may be absent.
    ScrollView* iconsScrollRect = nullptr;
    PointerController* tabPointer = nullptr;
    TableViewController* tableViewController = nullptr;
    SceneObject* hideRGBButton = nullptr;
    SceneObject* showRGBButton = nullptr;
    std::vector<SceneObject*> RGBS;

    // State.
    int32_t currentTab = -1;
    int32_t tabsNum = 0;
    std::vector<std::unique_ptr<Tab>> tabs;
    // Stored for the start-up's tabs; the bar itself does not call them.
    std::function<void(int32_t)> cellClick;
    std::function<bool(int32_t)> selectedFunction;

    TabViewController();
    ~TabViewController() override;

    // Adds a tab with a new icon at the end of the bar. A tap on the icon calls
    // `changeTabFunction(title)` and then selects the tab. Returns the added tab.
    Tab& AddTab(std::unique_ptr<Tab> tab, std::function<void(const std::string&)> changeTabFunction);
    // Selects the tab at that index: the previous one is deselected, the working area scrolled back to
    // the top and filled by the tab.
    void ChangeTab(int32_t tab);
    // Scrolls the bar, when it is wider than its view, just far enough that the tab's icon and a gap
    // either side of it show.
    void ScrollIconIntoView(int32_t tab);
    // Shows a tab that is not in the bar (a palette's part chooser); the selection stays.
    void OpenTab(Tab& tab);
    // Sets the grid's tiles per row and selects the current tab again.
    void UpdateTab(int32_t iconsInRow) override;
    // Slides the pointer toward icon `tabNum`; nothing for the current tab.
    void UpdatePointerPosition(int32_t tabNum);

    // Working area: hide both the picker and the grid; show the grid; show the picker.
    void hideAllTabs();
    void viewGridTab();
    void viewPaletteTab();
    // The colour picker's channel sliders.
    void showRGB();
    void hideRGB();

    void updateSelected() override;
    void OnAllUnlocked() override;

    bool HasTab(std::string_view title) const;
    // The first tab added; there must be one.
    Tab& GetFirstTab() const;
    void SetCellClickEvent(std::function<void(int32_t)> listener);
    void SetSelectedFunction(std::function<bool(int32_t)> listener);

  private:
    TabIcon& MakeIcon(const Tab& tab);
    void PlaceIcon(TabIcon& icon, int32_t index) const;
    void Connect(TabIcon& icon, Tab& tab, int32_t index,
                 std::function<void(const std::string&)> changeTabFunction);
    void ShowTab(Tab& tab);
    bool ValidTab(int32_t index) const;
};
