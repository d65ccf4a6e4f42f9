#include "app/scene/ShortcutsSection.h"

#include "app/scene/SceneAssembly.h"

#include "editor_ui/EditorShortcuts.h"
#include "menu/MenuController.h"

#include "platform/scene/SceneObject.h"

void ShortcutsSection::Build(SceneAssembly& a) {
    EditorShortcuts& shortcuts = a.root.AddComponent<EditorShortcuts>();
    shortcuts.layers = a.layers;
    shortcuts.history = a.history;
    shortcuts.bar = a.bar;
    shortcuts.covers = {a.menuPanel, a.unlockPanel, a.miniGame, a.exporter};
    if (MenuController* menu = a.menu) {
        shortcuts.covers.push_back(menu->saveLoadWindow);
        shortcuts.openSaveSlots = [menu] { menu->SaveSlots(); };
        shortcuts.openLoadSlots = [menu] { menu->LoadSlots(); };
    }
}
