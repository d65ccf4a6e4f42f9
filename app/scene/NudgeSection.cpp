/*
 * Builds a column of six buttons at the right edge of the "Square" object, each handing one fixed
 * step to Layers::NudgePart when tapped. One table drives the loop, so a button's glyph and effect
 * come from the same row. The theme, layers and tab controller must already be in the assembly,
 * because their pointers are read here once.
 */
#include "app/scene/NudgeSection.h"

#include "app/scene/NudgeBar.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/UiBuilder.h"

#include "avatar/Layers.h"
#include "editor_ui/Theme.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// Canvas units, along the square's right edge under the export button.
constexpr float kSide = 84;
constexpr float kGap = 12;
constexpr float kRight = 32;
constexpr float kTop = 330;
constexpr float kTextSize = 46;

} // namespace

void NudgeSection::Build(SceneAssembly& a) {
    SceneObject* square = a.root.Find("Square");
    if (!square) {
        return;
    }
    SceneObject& holder = square->CreateChild("Nudge");
    UiBuilder::Fill(holder);
    SceneObject& buttons = holder.CreateChild("Buttons");
    UiBuilder::Fill(buttons);
    struct Step {
        const char* name;
        const char* glyph;
        int dx, dy, dscale;
    };
    // The arrows and signs are the same in every language.
    static constexpr Step kSteps[] = {
        {"Up", "\u2191", 0, 1, 0},    {"Down", "\u2193", 0, -1, 0}, {"Left", "\u2190", -1, 0, 0},
        {"Right", "\u2192", 1, 0, 0}, {"Larger", "+", 0, 0, 1},     {"Smaller", "\u2212", 0, 0, -1},
    };
    float top = kTop;
    Layers* layers = a.layers;
    for (const Step& step : kSteps) {
        SceneObject& object = buttons.CreateChild(step.name);
        // Both anchors are the square's upper-right corner, so the offsets are negative: the first
        // button lies 116 to 32 units left of it and 414 to 330 below. Each later one starts 96
        // lower, the sixth at 810.
        UiBuilder::Span(object, {1, 1}, {1, 1}, {-kRight - kSide, -top - kSide}, {-kRight, -top});
        UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kSide / 2);
        UiButton& button = object.AddComponent<UiButton>();
        button.SetTargetGraphic(&face);
        a.theme->Buttons.push_back(&button);
        SceneObject& caption = object.CreateChild("Glyph");
        UiBuilder::Fill(caption);
        a.theme->Texts.push_back(
            &UiBuilder::Label(caption, step.glyph, kTextSize, Theme::ButtonText(), HAlign::Center, true));
        // Captures copies, since the loop's reference and the assembly parameter are gone by the
        // time of a tap.
        button.AddClickListener([layers, step] { layers->NudgePart(step.dx, step.dy, step.dscale); });
        top += kSide + kGap;
    }
    // Sits on the holder rather than on the object it shows and hides.
    NudgeBar& bar = holder.AddComponent<NudgeBar>();
    bar.layers = a.layers;
    bar.bar = a.bar;
    bar.buttons = &buttons;
}
