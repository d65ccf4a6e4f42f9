#include "app/scene/ColumnLayout.h"

#include "platform/scene/SceneObject.h"

void ColumnLayout::Arrange() {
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
}
