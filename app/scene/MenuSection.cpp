#include "app/scene/MenuSection.h"

#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"

#include "avatar/Layers.h"

#include "platform/SceneObject.h"
#include "platform/ui/UiButton.h"

void MenuSection::Build(SceneAssembly& a) {
    // Empty until the menu fills it.
    SceneObject& menu = SceneWidgets::ClosablePanel(a, "MenuPanel");
    a.menuPanel = &menu;
    a.layers->menuPanel = &menu;
    UiButton* menuButton = a.layers->menuButton->GetComponent<UiButton>();
    menuButton->AddClickListener([&menu] { menu.SetActive(!menu.ActiveSelf()); });
}
