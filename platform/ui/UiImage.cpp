#include "platform/ui/UiImage.h"

#include "platform/SceneObject.h"

void UiImage::SetNativeSize() {
    if (!spriteValue) {
        return;
    }
    LayoutRect& layout = Object().Layout();
    Vec2 native = spriteValue->NativeSize();
    // Point anchors: the size is the size delta. Stretched anchors keep their share of the parent.
    Vec2 parentShare = layout.Size() - layout.sizeDelta();
    layout.SetSizeDelta(native - parentShare);
}
