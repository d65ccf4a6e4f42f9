#pragma once
// PickerTrack: the scene objects of one part of a colour picker that the finger works: the square, the
// hue bar or a channel slider. The drag area holds the picture of the part's gradient and a round
// handle whose middle shows a colour; a slider also has its value label.

#include "platform/base/Geometry.h"
#include "platform/pictures/Texture.h"

#include <memory>

class PickerDragArea;
class SceneObject;
class UiImage;
class UiText;

struct PickerTrack {
    SceneObject* root = nullptr; // the part as a whole (a slider's row with its labels)
    PickerDragArea* area = nullptr;
    UiImage* picture = nullptr;
    std::shared_ptr<Texture> texture; // the picture's pixels, repainted in place
    SceneObject* handle = nullptr;
    UiImage* handleFill = nullptr;
    UiText* valueLabel = nullptr; // sliders only

    // Centres the handle on a point of the area given from its lower-left corner, 0..1 on each axis.
    void PlaceHandle(Vec2 normalised) const;
    // The handle's point in the same terms.
    Vec2 HandlePosition() const;
};
