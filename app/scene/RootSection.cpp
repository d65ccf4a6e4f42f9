#include "app/scene/RootSection.h"

#include "app/scene/EditorScene.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/ScreenStack.h"
#include "app/scene/UiBuilder.h"

#include "ads/AdsController.h"
#include "editor_ui/Theme.h"
#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/LocalizationUI.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

void RootSection::Build(SceneAssembly& a) {
    Canvas& canvas = a.root.AddComponent<Canvas>();
    canvas.SetReferenceResolution({EditorScene::kSquare, 1920});
    a.stack = &a.root.AddComponent<ScreenStack>();
    // The height the tab view leaves to the banner, asked when it is needed: the ad controller comes later.
    a.bannerHeight = [] { return AdsController::i ? AdsController::i->GetBannerHeight() : 0.0f; };
    a.theme = &a.root.AddComponent<Theme>();
    a.labels = &a.root.AddComponent<LocalizationUI>();
    a.rightToLeft = LanguageTable::IsRightToLeft(Local::getInstance().Code());
    SceneObject& background = a.root.CreateChild("Background");
    UiBuilder::Fill(background);
    UiImage& fill = UiBuilder::Panel(background, RgbaColor::white);
    fill.SetRaycastTarget(false);
    a.theme->Backgrounds.push_back(&fill);
}
