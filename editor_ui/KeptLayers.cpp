#include "editor_ui/KeptLayers.h"

#include "avatar/Layers.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

void KeptLayers::Attach(Layers& layers, TabViewController& tabViewController) {
    for (const auto& tab : tabViewController.tabs) {
        if (!tab->tabIcon || !tab->tabIcon->Button) {
            continue;
        }
        tab->tabIcon->Button->AddLongPressListener([&layers, &tabViewController, title = tab->GetTitle()] {
            Toggle(layers, tabViewController, title);
        });
    }
    ShowBadges(layers, tabViewController);
}

void KeptLayers::Toggle(Layers& layers, TabViewController& tabViewController, const std::string& title) {
    layers.SetKept(title, !layers.IsKept(title));
    ShowBadges(layers, tabViewController);
}

void KeptLayers::ShowBadges(const Layers& layers, const TabViewController& tabViewController) {
    for (const auto& tab : tabViewController.tabs) {
        if (tab->tabIcon && tab->tabIcon->Kept) {
            tab->tabIcon->Kept->SetActive(layers.IsKept(tab->GetTitle()));
        }
    }
}
