/*
 * Builds the whole editor scene by running the sections one after another over a shared assembly,
 * through which each passes on the objects it made. Once all objects exist, the layout is mirrored
 * for right-to-left languages and the overlays are sorted into the screen stack's layers. Both of
 * these last steps find their objects by path under the root.
 */
#include "app/scene/EditorScene.h"

#include "app/scene/AdsSection.h"
#include "app/scene/ConsentSection.h"
#include "app/scene/ExportChoicesSection.h"
#include "app/scene/ExportOverlaySection.h"
#include "app/scene/LinkSection.h"
#include "app/scene/MenuSection.h"
#include "app/scene/NudgeSection.h"
#include "app/scene/OfflineBannersSection.h"
#include "app/scene/RootSection.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/ScreenStack.h"
#include "app/scene/ShortcutsSection.h"
#include "app/scene/SquareSection.h"
#include "app/scene/TabViewSection.h"
#include "app/scene/UiBuilder.h"
#include "app/scene/UnlockSection.h"

#include "export/Screenshoter.h"
#include "unlock/MemoryGameController.h"

#include "platform/driver/PlatformInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

SceneObject& EditorScene::Build(Engine& engine) {
    SceneObject& ads = engine.CreateObject("Ads");
    // A development convenience: on the development host the S key saves a screen capture.
    if (const PlatformInfo* platform = engine.FindService<PlatformInfo>();
        platform && platform->IsDevelopmentHost()) {
        engine.CreateObject("Screenshoter").AddComponent<Screenshoter>();
    }
    // The assembly lives only as long as this call. A callback that runs later must copy the
    // pointers it needs out of it rather than refer to it.
    SceneAssembly a{engine, engine.CreateObject("Editor")};
    a.adsObject = &ads;
    // In this order: each section connects to what the ones before it made.
    RootSection::Build(a);
    SquareSection::Build(a);
    TabViewSection::Build(a);
    NudgeSection::Build(a);
    ExportOverlaySection::Build(a);
    UnlockSection::Build(a);
    MenuSection::Build(a);
    ExportChoicesSection::Build(a);
    ShortcutsSection::Build(a);
    OfflineBannersSection::Build(a);
    AdsSection::Build(a);
    ConsentSection::Build(a);
    LinkSection::Build(a);
    // Comes after all sections because mirroring works on objects that already exist; a control
    // added later would keep its left-to-right place.
    if (a.rightToLeft) {
        MirrorForRightToLeft(a);
    }
    StackLayers(a);
    return a.root;
}

void EditorScene::MirrorForRightToLeft(SceneAssembly& a) {
    // Whole overlays, and single controls whose own place a layout component sets each frame.
    static constexpr const char* kMirrored[] = {
        "MenuPanel",          "SlotWindow",   "GDPRPanel", "AgePanel", "RatePanel",    "ExportChoices",
        "Unlock/UnlockPanel", "UnlockNotice", "Exporter",  "MiniGame", "Square/Nudge", "Templates/TabIcon",
    };
    for (const char* path : kMirrored) {
        // A path that is not found is skipped silently, so renaming an object in its section, such
        // as "RatePanel", means changing it here and in StackLayers too.
        if (SceneObject* object = a.root.Find(path)) {
            UiBuilder::MirrorInside(*object);
        }
    }
    if (SceneObject* actions = a.root.Find("Square/Actions")) {
        // Each action is mirrored inside itself, one by one, while the row that holds them is not
        // mirrored here.
        for (std::size_t i = 0; i < actions->ChildCount(); ++i) {
            UiBuilder::MirrorInside(actions->Child(i));
        }
    }
}

// Gives each overlay its layer in the screen stack, arranges the stack once after all are placed,
// and then lets the memory game ask the stack whether it is covered.
void EditorScene::StackLayers(SceneAssembly& a) {
    struct Placement {
        const char* path;
        ScreenLayer layer;
    };
    // The unlock panel lies inside the offer's object, just above its button; it counts as a panel.
    static constexpr Placement kPlacements[] = {
        {"Unlock", ScreenLayer::UnlockOffer},   {"Unlock/UnlockPanel", ScreenLayer::Panels},
        {"MenuPanel", ScreenLayer::Panels},     {"SlotWindow", ScreenLayer::Panels},
        {"GDPRPanel", ScreenLayer::Panels},     {"AgePanel", ScreenLayer::Panels},
        {"RatePanel", ScreenLayer::Panels},     {"ExportChoices", ScreenLayer::Panels},
        {"MiniGame", ScreenLayer::Game},        {"Exporter", ScreenLayer::ExportOverlay},
        {"UnlockNotice", ScreenLayer::Dialogs}, {"LaunchLoading", ScreenLayer::Dialogs},
    };
    for (const Placement& placement : kPlacements) {
        if (SceneObject* object = a.root.Find(placement.path)) {
            a.stack->Place(*object, placement.layer);
        }
    }
    a.stack->Arrange();
    ScreenStack* stack = a.stack;
    if (a.miniGame) {
        if (auto* game = a.miniGame->GetComponent<MemoryGameController>()) {
            // The game asks anew at each call whether something is open from the export overlay's
            // layer on. The stack pointer is captured by itself, as the assembly is gone by then.
            game->covered = [stack] { return stack->IsOpenFrom(ScreenLayer::ExportOverlay); };
        }
    }
}
