#include "editor_ui/TabIcon.h"

#include "editor_ui/Theme.h"

#include "platform/scene/CloneMap.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

TabIcon::TabIcon(const TabIcon& other)
    : ComponentOf<TabIcon>(other), Icon(other.Icon), Border(other.Border), BG(other.BG),
      Transform(other.Transform), Palette(other.Palette), Button(other.Button), Kept(other.Kept),
      Hover(other.Hover), HoverFill(other.HoverFill),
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
    if (Button) {
        // The button's own hover and click tints would look like a second selection: the icon shows
        // hover with its outline and selection with its fill; only a press still darkens it.
        ButtonColors colors = Button->colors();
        colors.highlightedColor = colors.normalColor;
        colors.selectedColor = colors.normalColor;
        Button->SetColors(colors);
    }
    if (Hover) {
        Hover->SetActive(false);
    }
}

void TabIcon::Update() {
    if (!Hover) {
        return;
    }
    const bool hovered = Button && Button->state() == ButtonState::Highlighted;
    if (hovered && HoverFill && BG) {
        HoverFill->SetColor(BG->color());
    }
    if (Hover->ActiveSelf() != hovered) {
        Hover->SetActive(hovered);
    }
}

void TabIcon::MarkSelected(bool selected) {
    if (BG) {
        BG->SetColor(selected ? Theme::PartSelected() : Theme::IconBackground());
    }
}

void TabIcon::RemapReferences(const CloneMap& map) {
    map.Remap(Icon);
    map.Remap(Border);
    map.Remap(BG);
    map.Remap(Palette);
    map.Remap(Button);
    map.Remap(Kept);
    map.Remap(Hover);
    map.Remap(HoverFill);
    if (ownTransform) {
        Transform = &Object().Layout();
    }
}
