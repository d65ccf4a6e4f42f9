#pragma once
// PaletteLayout: arranges the palette around the colour picker: the button that shows or hides the
// red, green and blue sliders at the top of the right-hand column and the swatches under it. While
// the sliders show they run across the whole palette right under the button, long enough for a
// finger to step through the 256 levels, and the picker's square, hue bar and hexadecimal row move
// down below them, the swatches beside those. It sizes the palette's scrolling content to whatever
// is taller, so that every swatch and slider can be reached on a short screen. It arranges after the
// updates of a frame in which the sliders were shown or hidden, the number of swatches or the
// palette's width changed.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <vector>

class SceneObject;

class PaletteLayout : public Component {
  public:
    // Scene references. `picker` is the parent of the column's objects; `content` the scroll view's
    // content, pivoted at its upper edge (its height follows).
    SceneObject* picker = nullptr;
    SceneObject* content = nullptr;
    SceneObject* colors = nullptr;
    SceneObject* showButton = nullptr;
    SceneObject* hideButton = nullptr;
    std::vector<SceneObject*> sliders;
    // The picker's parts that make room for the sliders: the square, the hue bar and the hex row.
    std::vector<SceneObject*> pickerParts;
    // A clear surface under the picker's parts that takes the drags and wheel turns anywhere on the
    // palette's area (`area`, the scroll view), so that they scroll it; `pickerTop` is the picker's
    // distance below the content's top edge. The surface goes with the picker, hidden with it.
    SceneObject* dragSurface = nullptr;
    SceneObject* area = nullptr;
    float pickerTop = 0;
    // Canvas units: where the column starts right of the picker's left edge, its width, the picker's
    // height without sliders, the button's and a slider row's heights (a slider row is the finger's
    // target), the gap between rows, a swatch's side and the gap between swatches, and the margin
    // under everything. The sliders span from the picker's left edge to the column's right edge.
    float columnLeft = 0;
    float columnWidth = 0;
    float pickerHeight = 0;
    float buttonHeight = 72;
    float sliderHeight = 90;
    float gap = 18;
    float swatchSide = 100;
    float swatchGap = 18;
    float bottomMargin = 36;

    bool SlidersShown() const;
    // Height of the scrolling content for the current state.
    float ContentHeight() const { return contentHeight; }
    void Arrange();

  protected:
    void LateUpdate() override;

  private:
    size_t SwatchCount() const;
    float AreaWidth() const;
    void PlaceDragSurface();
    void MovePickerParts(float down);

    bool arranged = false;
    bool arrangedShown = false;
    size_t arrangedSwatches = 0;
    float arrangedWidth = -1;
    float contentHeight = 0;
    // Where the picker's parts stand without the sliders.
    std::vector<Vec2> partPositions;
};
