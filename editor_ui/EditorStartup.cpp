#include "editor_ui/EditorStartup.h"

#include "editor_ui/GridTab.h"
#include "editor_ui/PaletteTab.h"
#include "editor_ui/TabViewController.h"

#include "avatar/Layers.h"

#include "platform/base/Log.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/picker/ColorPicker.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GridPictures(const Layer& layer) {
    std::vector<std::string> images;
    if (layer.GetTitle() == Layers::kBackground) {
        images.push_back(EditorStartup::kMediaIcon);
    }
    for (int32_t i = 0; i < layer.Size(); ++i) {
        images.push_back("p/" + layer.GetTitle() + "_" + std::to_string(i));
    }
    return images;
}

template <class T> T* ComponentOn(SceneObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

} // namespace

void EditorStartup::Attach(Layers& layers, TabViewController& tabViewController) {
    layers.tabViewController = &tabViewController;
    layers.editorStartup = [&layers, &tabViewController] { Run(layers, tabViewController); };
}

void EditorStartup::Run(Layers& layers, TabViewController& tabViewController) {
    tabViewController.SetCellClickEvent([&layers](int32_t z) { layers.ChangePart(z); });
    tabViewController.SetSelectedFunction([&layers](int32_t z) { return layers.IsSelectedPart(z); });
    AddTabs(layers, tabViewController);
    if (tabViewController.tabs.empty()) {
        // The automatic avatar is restored all the same: the save on leaving then writes back what
        // the file held, instead of the catalogue's defaults over it.
        Log::Error("The catalogue gives the editor no tab: no tab is selected and no layer is current; "
                   "the automatic avatar is still restored, so that the file keeps it");
        return;
    }
    tabViewController.ChangeTab(0);
    if (tabViewController.HasTab(Layers::kBackground)) {
        layers.changeLayer(Layers::kBackground);
    } else {
        layers.changeLayer(tabViewController.GetFirstTab().GetTitle());
    }
}

void EditorStartup::AddTabs(Layers& layers, TabViewController& tabViewController) {
    ResourceStore& resources = layers.GetEngine().Resources();
    auto changeLayer = [&layers](const std::string& title) { layers.changeLayer(title); };
    ColorPicker* picker = ComponentOn<ColorPicker>(layers.colorPicker);
    UiButton* swatch = ComponentOn<UiButton>(layers.swatchTemplate);
    for (const auto& layer : layers.layersDictionary()) {
        const std::string& title = layer->GetTitle();
        if (layer->Size() > 1 || layer->isNullable()) {
            tabViewController.AddTab(std::make_unique<GridTab>(
                                         layers, title, resources.LoadSprite("icons/" + title),
                                         [&layers](int32_t z) { layers.ChangePart(z); },
                                         [&layers](int32_t z) { return layers.IsSelectedPart(z); },
                                         GridPictures(*layer)),
                                     changeLayer);
        }
        if (layer->isColorizeManager()) {
            tabViewController.AddTab(
                std::make_unique<PaletteTab>(layers, title, resources.LoadSprite("icons/" + title + "_fill"),
                                             *layer, picker, layers.colorsContainer, swatch),
                changeLayer);
        }
    }
}
