#include "app/scene/ExportOverlaySection.h"

#include "app/UiBuilder.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"

#include "avatar/Layers.h"
#include "editor_ui/ProgressText.h"
#include "editor_ui/Rotator.h"
#include "editor_ui/Theme.h"

#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <string>

namespace {

constexpr int kLoadingFrames = 8;

} // namespace

void ExportOverlaySection::Build(SceneAssembly& a) {
    SceneObject& exporter = SceneWidgets::Overlay(a.root, "Exporter");
    SceneObject& card = SceneWidgets::Card(a, exporter, 560, 420);
    SceneObject& loading = card.CreateChild("Loading");
    UiBuilder::TopBand(loading, 48, 160, 200, 200);
    Rotator& rotator = loading.AddComponent<Rotator>();
    UiBuilder::Picture(loading, a.LoadSprite("loading/frame_0"));
    for (int i = 0; i < kLoadingFrames; ++i) {
        rotator.cadrs.push_back(a.LoadSprite("loading/frame_" + std::to_string(i)));
    }
    SceneObject& track = card.CreateChild("Track");
    UiBuilder::TopBand(track, 252, 28, 60, 60);
    UiBuilder::Panel(track, Theme::IconBackground(), 14);
    SceneObject& fill = track.CreateChild("ProgressBar");
    UiBuilder::Fill(fill);
    fill.Layout().SetPivot({0, 0.5f});
    fill.Layout().SetLocalScale({0, 1, 1});
    a.theme->Borders.push_back(&UiBuilder::Panel(fill, RgbaColor::white, 14));
    SceneObject& percent = card.CreateChild("Percent");
    UiBuilder::TopBand(percent, 300, 80, 60, 60);
    ProgressText& progress = percent.AddComponent<ProgressText>();
    progress.Label = &UiBuilder::Label(percent, "", 44, Theme::ButtonText(), HAlign::Center, true);
    progress.Image = &fill.Layout();
    a.exporter = &exporter;
    a.layers->exporter = &exporter;
    a.layers->ProgressBar = &fill;
}
