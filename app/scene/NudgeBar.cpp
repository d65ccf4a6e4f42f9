/*
 * Each frame, shows the buttons only while a layer other than the background is current and the
 * open tab is not a palette.
 */
#include "app/scene/NudgeBar.h"

#include "avatar/Layer.h"
#include "avatar/Layers.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabViewController.h"
#include "platform/scene/SceneObject.h"

void NudgeBar::LateUpdate() {
    if (!layers || !buttons) {
        return;
    }
    const Layer* layer = layers->currentLayer();
    bool movable = layer && layer->GetTitle() != Layers::kBackground;
    // With no valid tab index, such as -1, the layer alone decides.
    if (bar && bar->currentTab >= 0 && static_cast<std::size_t>(bar->currentTab) < bar->tabs.size()) {
        movable = movable && !bar->tabs[static_cast<std::size_t>(bar->currentTab)]->isPalette();
    }
    // Calls SetActive only on a change, not every frame.
    if (buttons->ActiveSelf() != movable) {
        buttons->SetActive(movable);
    }
}
