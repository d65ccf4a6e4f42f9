/*
 * Makes the AvatarLinks component under the root, then a menu entry whose click closes the menu
 * and copies the link. MenuSection has to run first, since the menu and its column of entries are
 * read from the assembly here; without the column only the component is made.
 */
#include "app/scene/LinkSection.h"

#include "app/scene/AvatarLinks.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/UiBuilder.h"

#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"
#include "menu/MenuController.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// Canvas units, as the menu's other entries.
constexpr float kEntryHeight = 120;
constexpr float kEntryGap = 28;
constexpr float kTextSize = 40;

} // namespace

void LinkSection::Build(SceneAssembly& a) {
    SceneObject& holder = a.root.CreateChild("AvatarLinks");
    AvatarLinks& links = holder.AddComponent<AvatarLinks>();
    links.layers = a.layers;
    links.menu = a.menu;
    if (!a.menuEntries) {
        return;
    }
    SceneObject& object = a.menuEntries->CreateChild("copylink");
    // Five entries stand above, so this one starts at 5 × (120 + 28) = 740 units.
    UiBuilder::TopBand(object, kEntryIndex * (kEntryHeight + kEntryGap), kEntryHeight);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kEntryHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& caption = object.CreateChild("Label");
    UiBuilder::Fill(caption, 16);
    UiText& text =
        UiBuilder::Label(caption, "copylink", kTextSize, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    a.labels->goArray.push_back(&object);
    // The listener keeps its own copy of the pointer, so it does not depend on the assembly still
    // being there at the click.
    MenuController* menu = a.menu;
    button.AddClickListener([&links, menu] {
        // The menu closes first, as after a slot's save: the message then stands over the editor.
        if (menu) {
            menu->ClickMenuButton();
        }
        links.CopyLink();
    });
}
