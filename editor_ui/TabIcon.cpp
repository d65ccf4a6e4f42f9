#include "editor_ui/TabIcon.h"

#include "editor_ui/Theme.h"

#include "platform/scene/CloneMap.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

TabIcon::TabIcon(const TabIcon& other)
    : ComponentOf<TabIcon>(other), Icon(other.Icon), Border(other.Border), BG(other.BG),
      Transform(other.Transform), Palette(other.Palette), Button(other.Button), Kept(other.Kept),
      ownTransform(!other.Transform || other.Transform == &other.Object().Layout()) {}

void TabIcon::Awake() {
    if (!Transform) {
        Transform = &Object().Layout();
    }
    if (Icon) {
        Icon->SetColor(Theme::Icon());
    }
    if (Border) {
        Border->SetColor(Theme::Border());
    }
    if (BG) {
        BG->SetColor(Theme::IconBackground());
    }
}

void TabIcon::RemapReferences(const CloneMap& map) {
    map.Remap(Icon);
    map.Remap(Border);
    map.Remap(BG);
    map.Remap(Palette);
    map.Remap(Button);
    map.Remap(Kept);
    if (ownTransform) {
        Transform = &Object().Layout();
    }
}
