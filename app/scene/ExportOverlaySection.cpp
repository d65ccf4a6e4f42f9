/*
 * Builds the card that covers the editor during an export: an animated picture, a caption, a bar
 * and a percentage. The moving parts are handed to the components that drive them: the frames to
 * Rotator, the label and the bar's layout to ProgressText, the overlay and the bar to Layers.
 * Layers must exist before this runs, and MenuSection copies the overlay's pointer from the
 * assembly, so it has to come later.
 */
#include "app/scene/ExportOverlaySection.h"

#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/UiBuilder.h"

#include "avatar/Layers.h"
#include "editor_ui/ProgressText.h"
#include "editor_ui/Rotator.h"
#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <string>

namespace {

// The pictures must be numbered from frame_0 to frame_7.
constexpr int kLoadingFrames = 8;

} // namespace

void ExportOverlaySection::Build(SceneAssembly& a) {
    SceneObject& exporter = SceneWidgets::Overlay(a.root, "Exporter");
    SceneObject& card = SceneWidgets::Card(a, exporter, 640, 480);
    SceneObject& loading = card.CreateChild("Loading");
    // Margins of 250 on a card 640 wide leave 140, so the picture's box is square.
    UiBuilder::TopBand(loading, 40, 140, 250, 250);
    Rotator& rotator = loading.AddComponent<Rotator>();
    UiBuilder::Picture(loading, a.LoadSprite("loading/frame_0"));
    for (int i = 0; i < kLoadingFrames; ++i) {
        rotator.cadrs.push_back(a.LoadSprite("loading/frame_" + std::to_string(i)));
    }
    // What is happening, in words, over the bar and its percentage.
    SceneObject& caption = card.CreateChild("savingavatar");
    UiBuilder::TopBand(caption, 196, 80, 48, 48);
    UiText& words = UiBuilder::Label(caption, "savingavatar", 40, Theme::ButtonText(), HAlign::Center, true);
    words.SetWrap(true);
    // A long translation wraps, and shrinks from 40 down to 24 at the least, to stay in its
    // 80-unit band.
    words.SetBestFit(true, 24, 40);
    a.labels->goArray.push_back(&caption);
    SceneObject& track = card.CreateChild("Track");
    UiBuilder::TopBand(track, 300, 28, 60, 60);
    UiBuilder::Panel(track, Theme::IconBackground(), 14);
    SceneObject& fill = track.CreateChild("ProgressBar");
    UiBuilder::Fill(fill);
    // With the pivot on the left edge, a growing x scale stretches the bar to the right from
    // nothing. The track is 640 - 2 × 60 = 520 wide, so a scale of 0.25 fills 130 units.
    fill.Layout().SetPivot({0, 0.5f});
    fill.Layout().SetLocalScale({0, 1, 1});
    a.theme->Borders.push_back(&UiBuilder::Panel(fill, RgbaColor::white, 14));
    SceneObject& percent = card.CreateChild("Percent");
    UiBuilder::TopBand(percent, 346, 80, 60, 60);
    ProgressText& progress = percent.AddComponent<ProgressText>();
    progress.Label = &UiBuilder::Label(percent, "", 44, Theme::ButtonText(), HAlign::Center, true);
    progress.Image = &fill.Layout();
    a.exporter = &exporter;
    a.layers->exporter = &exporter;
    a.layers->ProgressBar = &fill;
}
