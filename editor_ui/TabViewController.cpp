#include "editor_ui/TabViewController.h"

#include "editor_ui/PointerController.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TableViewController.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/picker/ColorPicker.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

// The icons' vertical position before their offsets are set.
constexpr float kIconY = -116.5f;
// The picker refreshes its display this long after the sliders are shown.
constexpr float kUpdateUIDelay = 0.0001f;

void SetActiveIfSet(SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

TabViewController::TabViewController() = default;
TabViewController::~TabViewController() = default;

// ---- Adding and selecting tabs ----

Tab& TabViewController::AddTab(std::unique_ptr<Tab> tab,
                               std::function<void(const std::string&)> changeTabFunction) {
    assert(tab && "AddTab needs a tab");
    Tab& added = *tab;
    tabs.push_back(std::move(tab));
    if (iconTemplate && iconsContainer) {
        TabIcon& icon = MakeIcon(added);
        PlaceIcon(icon, tabsNum);
        added.tabIcon = &icon;
        Connect(icon, added, tabsNum, std::move(changeTabFunction));
    } else {
        assert(false && "the scene sets TabViewController::iconTemplate and iconsContainer");
        Log::Error("The tab bar has no icon template or container: \"" + added.GetTitle() +
                   "\" gets no icon");
    }
    currentTab = tabsNum;
    ++tabsNum;
    if (iconsContainer) {
        LayoutRect& bar = iconsContainer->Layout();
        bar.SetSize({padding + (padding + static_cast<float>(iconsSize)) * static_cast<float>(tabsNum),
                     bar.Size().y});
    }
    return added;
}

void TabViewController::Connect(TabIcon& icon, Tab& tab, int32_t index,
                                std::function<void(const std::string&)> changeTabFunction) {
    UiButton* button = icon.Button ? icon.Button : icon.Object().GetComponent<UiButton>();
    if (!button) {
        Log::Error("The tab icon of \"" + tab.GetTitle() + "\" has no button; it cannot be tapped");
        return;
    }
    // The change function runs first, so the tab's layer is current when the tab fills the grid.
    button->AddClickListener([this, &tab, index, change = std::move(changeTabFunction)] {
        if (change) {
            change(tab.GetTitle());
        }
        ChangeTab(index);
    });
}

TabIcon& TabViewController::MakeIcon(const Tab& tab) {
    SceneObject& copy = iconTemplate->Object().Clone(*iconsContainer);
    copy.SetName("Icon " + tab.GetTitle());
    TabIcon& icon = *copy.GetComponent<TabIcon>();
    if (icon.Palette) {
        icon.Palette->SetActive(tab.isPalette());
    }
    if (icon.Icon) {
        icon.Icon->SetSprite(tab.GetIcon());
    }
    copy.SetActive(true);
    return icon;
}

void TabViewController::PlaceIcon(TabIcon& icon, int32_t index) const {
    LayoutRect& rect = icon.Object().Layout();
    const float size = static_cast<float>(iconsSize);
    rect.SetLocalScale({1, 1, 1});
    const float fromStart = padding + (padding + size) * static_cast<float>(index);
    rect.SetLocalPosition({rightToLeft ? -fromStart : fromStart, kIconY, 0});
    rect.SetOffsetMin({rect.offsetMin().x, padding});
    rect.SetOffsetMax({rect.offsetMax().x, -padding});
    rect.SetSizeDelta({size, size});
}

void TabViewController::ChangeTab(int32_t tab) {
    if (!ValidTab(tab)) {
        Log::Error("ChangeTab: there is no tab " + std::to_string(tab) + " among " +
                   std::to_string(tabs.size()));
        return;
    }
    if (ValidTab(currentTab)) {
        tabs[static_cast<size_t>(currentTab)]->Select(nullptr);
    }
    currentTab = tab;
    ShowTab(*tabs[static_cast<size_t>(tab)]);
    // However it was chosen (a tap, a key, a restored layer), the selected tab is the one in view.
    ScrollIconIntoView(tab);
}

void TabViewController::ScrollIconIntoView(int32_t tab) {
    if (iconsScrollRect == nullptr || !ValidTab(tab) || tabs[static_cast<size_t>(tab)]->tabIcon == nullptr) {
        return;
    }
    LayoutRect* content = iconsScrollRect->content();
    LayoutRect* viewport = iconsScrollRect->viewport();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    // In screen pixels: the part of the bar hidden left of the view, and the icon with its gaps.
    const Rect view = viewport->WorldRect();
    const Rect bar = content->WorldRect();
    const float hidden = bar.width - view.width;
    if (hidden <= 0 || bar.width <= 0) {
        return;
    }
    const float pixelsPerUnit = bar.width / content->Size().x;
    const float gap = padding * pixelsPerUnit;
    const Rect icon = tabs[static_cast<size_t>(tab)]->tabIcon->Object().Layout().WorldRect();
    float scrolled = view.x - bar.x;
    const float iconLeft = icon.x - bar.x - gap, iconRight = icon.xMax() - bar.x + gap;
    if (iconLeft < scrolled) {
        scrolled = iconLeft;
    } else if (iconRight > scrolled + view.width) {
        scrolled = iconRight - view.width;
    } else {
        return;
    }
    iconsScrollRect->SetNormalizedPosition({std::clamp(scrolled / hidden, 0.0f, 1.0f), 0});
}

void TabViewController::OpenTab(Tab& tab) {
    ShowTab(tab);
}

void TabViewController::ShowTab(Tab& tab) {
    if (contentScrollRect) {
        contentScrollRect->StopMovement();
    }
    if (partsContainerTransform) {
        partsContainerTransform->Layout().SetLocalPosition({0, 0, 0});
    }
    tab.Select(this);
}

void TabViewController::UpdateTab(int32_t iconsInRow) {
    if (tableViewController) {
        tableViewController->SetTilesNumInRow(iconsInRow);
    }
    if (ValidTab(currentTab)) {
        ChangeTab(currentTab);
    }
}

bool TabViewController::ValidTab(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < tabs.size();
}

// ---- Pointer ----

void TabViewController::UpdatePointerPosition(int32_t tabNum) {
    if (tabNum == currentTab || !tabPointer) {
        return;
    }
    const float fromStart = padding + static_cast<float>(tabNum) * static_cast<float>(iconsSize);
    tabPointer->MoveTo(rightToLeft ? -fromStart : fromStart,
                       static_cast<float>(std::abs(currentTab - tabNum)));
}

// ---- Working area and sliders ----

void TabViewController::hideAllTabs() {
    if (colorPicker) {
        colorPicker->Object().SetActive(false);
    }
    SetActiveIfSet(partsContainerTransform, false);
}

void TabViewController::viewGridTab() {
    SetActiveIfSet(partsContainerTransform, true);
}

void TabViewController::viewPaletteTab() {
    if (colorPicker) {
        colorPicker->Object().SetActive(true);
    }
}

void TabViewController::showRGB() {
    for (SceneObject* group : RGBS) {
        SetActiveIfSet(group, true);
    }
    SetActiveIfSet(hideRGBButton, true);
    SetActiveIfSet(showRGBButton, false);
    // Delayed calls run only on an active object; a hidden picker refreshes when it is shown again.
    if (colorPicker && colorPicker->Object().ActiveInHierarchy()) {
        ColorPicker* picker = colorPicker;
        colorPicker->Invoke("UpdateUI", kUpdateUIDelay, [picker] { picker->UpdateUI(); });
    }
}

void TabViewController::hideRGB() {
    for (SceneObject* group : RGBS) {
        SetActiveIfSet(group, false);
    }
    SetActiveIfSet(hideRGBButton, false);
    SetActiveIfSet(showRGBButton, true);
}

// ---- The avatar controller's calls ----

void TabViewController::updateSelected() {
    if (tableViewController) {
        tableViewController->updateSelected();
    }
}

void TabViewController::OnAllUnlocked() {
    if (tableViewController) {
        tableViewController->OnAllUnlocked();
    }
}

bool TabViewController::HasTab(std::string_view title) const {
    for (const auto& tab : tabs) {
        if (tab->GetTitle() == title) {
            return true;
        }
    }
    return false;
}

Tab& TabViewController::GetFirstTab() const {
    assert(!tabs.empty() && "GetFirstTab needs at least one tab");
    return *tabs.front();
}

void TabViewController::SetCellClickEvent(std::function<void(int32_t)> listener) {
    cellClick = std::move(listener);
}

void TabViewController::SetSelectedFunction(std::function<bool(int32_t)> listener) {
    selectedFunction = std::move(listener);
}
