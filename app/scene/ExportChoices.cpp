/*
 * Holds the chosen size, frame and background setting between openings of the panel. Each change
 * ends in ShowMarks, which sets the marks again from the stored values, and Export hands those
 * values to Layers.
 */
#include "app/scene/ExportChoices.h"

#include "avatar/Layers.h"
#include "platform/scene/SceneObject.h"

void ExportChoices::Open() {
    ShowMarks();
    if (panel) {
        panel->SetActive(true);
    }
}

void ExportChoices::ChooseSize(int side) {
    // A size that is not offered is dropped and the earlier one stays.
    if (PictureFormat::IsOfferedSize(side)) {
        format.size = side;
    }
    ShowMarks();
}

void ExportChoices::ChooseFrame(PictureFrame frame) {
    format.frame = frame;
    ShowMarks();
}

void ExportChoices::ToggleBackground() {
    withoutBackground = !withoutBackground;
    ShowMarks();
}

void ExportChoices::Export() {
    // The panel goes first, so it does not stand over the export's own overlay.
    if (panel) {
        panel->SetActive(false);
    }
    if (layers) {
        layers->ExportAvatarAs(withoutBackground, format);
    }
}

void ExportChoices::ShowMarks() {
    for (auto& [side, mark] : sizeMarks) {
        mark->SetActive(side == format.size);
    }
    for (auto& [frame, mark] : frameMarks) {
        mark->SetActive(frame == format.frame);
    }
    if (backgroundMark) {
        backgroundMark->SetActive(withoutBackground);
    }
}
