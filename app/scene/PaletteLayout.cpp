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
    float top = 0;
    for (SceneObject* button : {showButton, hideButton}) {
        if (button) {
            UiBuilder::FromTopLeft(*button, columnLeft, top, columnWidth, buttonHeight);
        }
    }
    top += buttonHeight + gap;
    if (arrangedShown) {
        for (SceneObject* row : sliders) {
            UiBuilder::FromTopLeft(*row, columnLeft, top, columnWidth, sliderHeight);
            top += sliderHeight + gap / 2;
        }
        top += gap / 2;
    }
    const int columns = GridLayout::Columns(columnWidth, swatchSide, swatchGap);
    const size_t rows = (arrangedSwatches + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    const float swatches = static_cast<float>(rows) * (swatchSide + swatchGap);
    if (colors) {
        UiBuilder::FromTopLeft(*colors, columnLeft, top, columnWidth, std::max(swatches, swatchSide));
    }
    contentHeight = std::max(pickerHeight, top + swatches) + bottomMargin;
    if (content) {
        // Pivoted at its upper edge, so that edge stays where the scroll view has it.
        LayoutRect& layout = content->Layout();
        layout.SetSizeDelta({layout.sizeDelta().x, contentHeight});
    }
    PlaceDragSurface();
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
