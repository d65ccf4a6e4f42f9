#include "app/scene/PaletteLayout.h"

#include "app/scene/GridLayout.h"
#include "app/scene/UiBuilder.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

bool PaletteLayout::SlidersShown() const {
    return !sliders.empty() && sliders.front()->ActiveSelf();
}

size_t PaletteLayout::SwatchCount() const {
    size_t count = 0;
    for (size_t i = 0; colors && i < colors->ChildCount(); ++i) {
        const SceneObject& child = colors->Child(i);
        count += !child.IsDestroyed() && child.ActiveSelf() ? 1 : 0;
    }
    return count;
}

float PaletteLayout::AreaWidth() const {
    return area ? area->Layout().Size().x : 0;
}

void PaletteLayout::LateUpdate() {
    if (arranged && SlidersShown() == arrangedShown && SwatchCount() == arrangedSwatches &&
        AreaWidth() == arrangedWidth) {
        return;
    }
    Arrange();
}

void PaletteLayout::Arrange() {
    arranged = true;
    arrangedShown = SlidersShown();
    arrangedSwatches = SwatchCount();
    arrangedWidth = AreaWidth();
    for (SceneObject* button : {showButton, hideButton}) {
        if (button) {
            UiBuilder::FromTopLeft(*button, columnLeft, 0, columnWidth, buttonHeight);
        }
    }
    float top = buttonHeight + gap;
    // The picker's own parts start at its top; shown sliders push them below.
    float partsTop = 0;
    if (arrangedShown) {
        // Row against row: a finger between two tracks lands on one of them, never on the gap.
        for (SceneObject* row : sliders) {
            UiBuilder::FromTopLeft(*row, 0, top, columnLeft + columnWidth, sliderHeight);
            top += sliderHeight;
        }
        top += gap;
        partsTop = top;
    }
    MovePickerParts(partsTop);
    const int columns = GridLayout::Columns(columnWidth, swatchSide, swatchGap);
    const size_t rows = (arrangedSwatches + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    const float swatches = static_cast<float>(rows) * (swatchSide + swatchGap);
    if (colors) {
        UiBuilder::FromTopLeft(*colors, columnLeft, top, columnWidth, std::max(swatches, swatchSide));
    }
    contentHeight = std::max(partsTop + pickerHeight, top + swatches) + bottomMargin;
    if (content) {
        // Pivoted at its upper edge, so that edge stays where the scroll view has it.
        LayoutRect& layout = content->Layout();
        layout.SetSizeDelta({layout.sizeDelta().x, contentHeight});
    }
    PlaceDragSurface();
}

void PaletteLayout::MovePickerParts(float down) {
    if (partPositions.empty()) {
        for (SceneObject* part : pickerParts) {
            partPositions.push_back(part->Layout().anchoredPosition());
        }
    }
    for (size_t i = 0; i < pickerParts.size(); ++i) {
        pickerParts[i]->Layout().SetAnchoredPosition({partPositions[i].x, partPositions[i].y - down});
    }
}

// Measured from the picker's upper-left corner: across the whole area, down the whole content.
void PaletteLayout::PlaceDragSurface() {
    if (!dragSurface || !content) {
        return;
    }
    const float contentWidth = content->Layout().Size().x;
    const float width = std::max(arrangedWidth, contentWidth);
    const float left = -(width - contentWidth) / 2;
    UiBuilder::Span(*dragSurface, {0, 1}, {0, 1}, {left, pickerTop - contentHeight},
                    {left + width, pickerTop});
}
