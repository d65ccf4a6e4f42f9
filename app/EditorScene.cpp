#include "app/EditorScene.h"

#include "app/scene/AdsSection.h"
#include "app/scene/ConsentSection.h"
#include "app/scene/ExportOverlaySection.h"
#include "app/scene/MenuSection.h"
#include "app/scene/OfflineBannersSection.h"
#include "app/scene/RootSection.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/ShortcutsSection.h"
#include "app/scene/SquareSection.h"
#include "app/scene/TabViewSection.h"
#include "app/scene/UnlockSection.h"

#include "export/Screenshoter.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/driver/PlatformInfo.h"

SceneObject& EditorScene::Build(Engine& engine) {
    SceneObject& ads = engine.CreateObject("Ads");
    // A development convenience: on the development host the S key saves a screen capture.
    if (const PlatformInfo* platform = engine.FindService<PlatformInfo>();
        platform && platform->IsDevelopmentHost()) {
        engine.CreateObject("Screenshoter").AddComponent<Screenshoter>();
    }
    SceneAssembly a{engine, engine.CreateObject("Editor")};
    a.adsObject = &ads;
    // In this order: each section connects to what the ones before it made.
    RootSection::Build(a);
    SquareSection::Build(a);
    TabViewSection::Build(a);
    ExportOverlaySection::Build(a);
    UnlockSection::Build(a);
    MenuSection::Build(a);
    ShortcutsSection::Build(a);
    OfflineBannersSection::Build(a);
    AdsSection::Build(a);
    ConsentSection::Build(a);
    return a.root;
}
