#pragma once
// PaletteTab: the tab that colours one tagged region of a layer. Selected, it picks the colour tag
// (the layer's own, or a chosen part's on a multiselect layer, asking first when several parts are
// worn), fills the swatch container with one button per distinct colour the colourised layers hold,
// tells the avatar controller which tag the picker edits (Layers::PaletteTag) and shows the colour
// picker set to the tag's colour. Every colour the picker then takes reaches Layers::changeColor
// through the picker's colour-changed notification (onColorChanged), which the scene connects.

#include "editor_ui/GridTab.h"
#include "editor_ui/Tab.h"

#include "platform/base/RgbaColor.h"
#include "platform/scene/FrameTask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorPicker;
class Layer;
class SceneObject;
class UiButton;

class PaletteTab : public Tab {
  public:
    // Title of the temporary grid that offers a multiselect layer's parts for colouring.
    static constexpr const char* kTempTitle = "temp_selected";
    // The very first colour set waits this long, so the picker has come up by then.
    static constexpr float kFirstColorDelay = 0.00001f;

    // `swatchTemplate`: an inactive button with an image and a text label among its children.
    PaletteTab(Layers& layers, std::string title, std::shared_ptr<Sprite> icon, Layer& layer,
               ColorPicker* colorPicker, SceneObject* colorsContainer, UiButton* swatchTemplate);

    // With a tab bar: opens the palette, or the part chooser first; without one only deselects.
    void Select(TabViewController* tabViewController) override;
    bool isPalette() const override { return true; }

    // The distinct colours of the colourised layers, in the order met (layers in drawing order,
    // each layer's colours by tag); equal means all four components equal.
    static std::vector<RgbaColor> DistinctColors(const std::vector<Layer*>& layers);
    // Red, green and blue as whole numbers of 0..255 on three lines: "255\n127\n0".
    static std::string SwatchLabel(RgbaColor color);
    // The label colour that reads best on a swatch of `color`: the theme's dark text or white,
    // whichever has the higher contrast ratio with it.
    static RgbaColor SwatchLabelColor(RgbaColor color);

    // The tab bar that last selected the tab; null after a deselection.
    TabViewController* tabViewController = nullptr;
    Layer* myLayer;
    ColorPicker* colorPicker;
    // Preview paths "p/<title>_<n>" of the parts last offered for colouring.
    std::vector<std::string> selected;
    SceneObject* colorsContainer;
    UiButton* swatchTemplate;
    // Shared by every palette tab: set once the picker has been given its first colour.
    static bool init;

  private:
    void OpenPalette(const std::string& tag);
    void ColorizePart(int32_t id);
    void OpenPartChooser(const std::vector<int32_t>& parts);
    void MakeSwatch(RgbaColor color);
    FrameTask ShowColor(RgbaColor color, float delayTime);

    // The temporary grid on show while parts are offered.
    std::unique_ptr<GridTab> partChooser;
};
