#include "editor_ui/Theme.h"

#include "platform/base/ColorUtils.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <cassert>
#include <string_view>

namespace {

RgbaColor Parse(std::string_view html) {
    auto color = ColorUtils::ParseHtmlColor(html);
    assert(color && "the theme's colour texts are fixed HTML colours");
    return color.value_or(RgbaColor::white);
}

// The scheme's red, green and blue over the graphic's own alpha.
void PaintKeepingAlpha(Graphic* graphic, RgbaColor scheme) {
    if (graphic) {
        graphic->SetColor({scheme.r, scheme.g, scheme.b, graphic->color().a});
    }
}

} // namespace

RgbaColor Theme::Background() {
    return Parse("#FBEEF0");
}
RgbaColor Theme::Icon() {
    return Parse("#FFF5F7");
}
RgbaColor Theme::IconBackground() {
    return Parse("#FFE8EC");
}
RgbaColor Theme::PartSelected() {
    return Parse("#FBCDD5");
}
RgbaColor Theme::Border() {
    return Parse("#FFADBB");
}
RgbaColor Theme::ButtonText() {
    return Parse("#822A3B");
}
RgbaColor Theme::ButtonNormal() {
    return Parse("#FFF5F7");
}
RgbaColor Theme::ButtonHighlighted() {
    return Parse("#FFD3DC");
}
RgbaColor Theme::ButtonPressed() {
    return Parse("#EABDC6");
}

void Theme::Awake() {
    for (UiImage* image : Borders) {
        PaintKeepingAlpha(image, Border());
    }
    for (UiImage* image : Backgrounds) {
        PaintKeepingAlpha(image, Background());
    }
    for (UiText* text : Texts) {
        PaintKeepingAlpha(text, ButtonText());
    }
    for (UiButton* button : Buttons) {
        if (!button) {
            continue;
        }
        ButtonColors colors = button->colors();
        colors.normalColor = ButtonNormal();
        colors.highlightedColor = ButtonHighlighted();
        colors.pressedColor = ButtonPressed();
        colors.selectedColor = ButtonPressed();
        button->SetColors(colors);
    }
    assert(MoreButton && "Theme needs its MoreButton set in the scene");
    if (MoreButton) {
        // A button that has not woken yet has not taken its own graphic as its target.
        Graphic* target = MoreButton->targetGraphic();
        if (!target) {
            target = MoreButton->GetComponent<Graphic>();
        }
        if (target) {
            target->SetColor(Border());
        }
    }
    for (UiText* text : MoreButtonText) {
        PaintKeepingAlpha(text, ButtonNormal());
    }
}
