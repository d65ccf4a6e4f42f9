#include "editor_ui/GridTab.h"

#include "editor_ui/TabViewController.h"
#include "editor_ui/TableViewController.h"

#include <cassert>

GridTab::GridTab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon,
                 std::function<void(int32_t)> clickFunction, std::function<bool(int32_t)> selectedFunction,
                 std::vector<std::string> images)
    : Tab(layers, std::move(title), std::move(icon)), images(std::move(images)),
      clickFunction(std::move(clickFunction)), selectedFunction(std::move(selectedFunction)) {}

void GridTab::Select(TabViewController* tabViewController) {
    Tab::Select(tabViewController);
    if (!tabViewController) {
        return;
    }
    tabViewController->hideAllTabs();
    tabViewController->viewGridTab();
    assert(tabViewController->tableViewController && "the scene sets TabViewController::tableViewController");
    if (tabViewController->tableViewController) {
        tabViewController->tableViewController->SetContent(title, images, clickFunction, selectedFunction);
    }
}
