#pragma once
// ExportChoices: the panel a long press on the export button opens: the picture's size and frame,
// with or without the background, and its own export button. It keeps the choice for the next
// time the panel opens and marks the chosen buttons.

#include "avatar/PictureFormat.h"
#include "platform/scene/Component.h"

#include <utility>
#include <vector>

class Layers;
class SceneObject;

class ExportChoices : public Component {
  public:
    Layers* layers = nullptr;
    SceneObject* panel = nullptr;
    // The mark shown on each option's button while it is chosen.
    std::vector<std::pair<int, SceneObject*>> sizeMarks;
    std::vector<std::pair<PictureFrame, SceneObject*>> frameMarks;
    SceneObject* backgroundMark = nullptr;

    void Open();
    void ChooseSize(int side);
    void ChooseFrame(PictureFrame frame);
    void ToggleBackground();
    // Exports with the choice into the gallery and closes the panel.
    void Export();

    const PictureFormat& Format() const { return format; }
    bool WithoutBackground() const { return withoutBackground; }

  private:
    void ShowMarks();

    PictureFormat format;
    bool withoutBackground = false;
};
