#include "platform/ui/picker/PickerTrack.h"

#include "platform/scene/SceneObject.h"

void PickerTrack::PlaceHandle(Vec2 normalised) const {
    // Point anchors at the spot with a centred pivot and no offset put the handle's middle on it,
    // whatever size the area has.
    LayoutRect& layout = handle->Layout();
    layout.SetAnchorMin(normalised);
    layout.SetAnchorMax(normalised);
    layout.SetAnchoredPosition({0, 0});
}

Vec2 PickerTrack::HandlePosition() const {
    return handle->Layout().anchorMin();
}
