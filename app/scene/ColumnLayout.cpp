/*
 * Places the active children below one another from the top edge and lets the card's design height
 * follow the column.
 */
#include "app/scene/ColumnLayout.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CardFit.h"

float ColumnLayout::Arrange() {
    SceneObject& object = Object();
    float top = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (child.IsDestroyed() || !child.ActiveSelf()) {
            continue;
        }
        LayoutRect& layout = child.Layout();
        const float height = layout.Size().y;
        layout.SetAnchorMin({0, 1});
        layout.SetAnchorMax({1, 1});
        layout.SetOffsetMin({0, -top - height});
        layout.SetOffsetMax({0, -top});
        top += height + spacing;
    }
    // Takes off the gap after the last child: heights 100 and 50 with spacing 20 bring top to 190,
    // and 170 is returned.
    return top > 0 ? top - spacing : 0;
}

void ColumnLayout::LateUpdate() {
    const float height = Arrange();
    if (card && card->designSize.y != cardChrome + height) {
        card->designSize.y = cardChrome + height;
        card->Arrange();
    }
}
