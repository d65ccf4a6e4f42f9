/*
 * Builds the export panel from the top down: title, a row of sizes, a row of frames, the
 * background switch and the export button. Each option button reports to one ExportChoices
 * component on the panel, which in turn lights the marks collected here. The assembly's layers,
 * theme and labels must be set before this runs. The menu and the square's export button are
 * looked up once, so they too have to be built earlier, or the panel is not linked to them.
 */
#include "app/scene/ExportChoicesSection.h"

#include "app/scene/ExportChoices.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/UiBuilder.h"

#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"
#include "menu/MenuController.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <string>

namespace {

// Canvas units.
constexpr float kInset = 60;
// The blocks stand 40 units apart: the title ends at 40 + 90 = 130 and the sizes start at 170;
// they end at 280 and the frames start at 320; those end at 490 and the background row starts at
// 530. A changed height therefore means moving each top below it.
constexpr float kTitleTop = 40;
constexpr float kTitleHeight = 90;
constexpr float kSizeTop = 170;
constexpr float kSizeHeight = 110;
constexpr float kFrameTop = 320;
constexpr float kFrameHeight = 170;
constexpr float kBackgroundTop = 530;
constexpr float kRowHeight = 120;
constexpr float kGap = 20;
// The card ends one gap under the background row and the export button below it.
constexpr float kCardHeight = kBackgroundTop + kRowHeight + 2 * kGap + kRowHeight + kInset;
constexpr float kTextSize = 40;
constexpr float kMarkHeight = 10;
constexpr float kShapeSide = 100;

// A themed button in a row of `count` equal buttons, with a mark along its lower edge.
UiButton& OptionButton(SceneAssembly& a, SceneObject& row, const std::string& name, int index, int count,
                       SceneObject*& mark) {
    SceneObject& object = row.CreateChild(name);
    const float share = 1.0f / static_cast<float>(count);
    // Each button takes an equal share of the row, less half a gap on both sides, so neighbours
    // stand one gap apart. With three buttons, index 1 runs from 1/3 to 2/3 of the row, 10 units
    // in from each end.
    UiBuilder::Span(object, {share * static_cast<float>(index), 0},
                    {share * static_cast<float>(index + 1), 1}, {kGap / 2, 0}, {-kGap / 2, 0});
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, 24);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    a.theme->Buttons.push_back(&button);
    // The caller gets the mark through the reference and must store it with the choices; ShowMarks
    // then decides whether it shows. Open sets the marks before it shows the panel, so the state
    // they are built in does not matter.
    mark = &object.CreateChild("Chosen");
    UiBuilder::BottomBand(*mark, 8, kMarkHeight, 28, 28);
    // The mark lets presses through to the button under it.
    UiBuilder::Panel(*mark, Theme::ButtonText(), kMarkHeight / 2).SetRaycastTarget(false);
    return button;
}

void Caption(SceneAssembly& a, SceneObject& button, const std::string& text) {
    SceneObject& caption = button.CreateChild("Label");
    UiBuilder::Fill(caption, 16);
    a.theme->Texts.push_back(
        &UiBuilder::Label(caption, text, kTextSize, Theme::ButtonText(), HAlign::Center, true));
}

// The row's margins are half a gap smaller than the card's inset: 50 units here plus the 10 inside
// OptionButton put the outer buttons' edges at 60, in line with the title.
SceneObject& Row(SceneObject& card, const std::string& name, float top, float height) {
    SceneObject& row = card.CreateChild(name);
    UiBuilder::TopBand(row, top, height, kInset - kGap / 2, kInset - kGap / 2);
    return row;
}

void BuildSizes(SceneAssembly& a, SceneObject& card, ExportChoices& choices) {
    SceneObject& row = Row(card, "Sizes", kSizeTop, kSizeHeight);
    int index = 0;
    for (int side : PictureFormat::kSizes) {
        SceneObject* mark = nullptr;
        UiButton& button = OptionButton(a, row, "Size" + std::to_string(side), index++,
                                        static_cast<int>(PictureFormat::kSizes.size()), mark);
        // The caption is a plain number, so the button is not added to the translated labels.
        Caption(a, button.Object(), std::to_string(side));
        // The side is captured by value, as the loop variable is gone when the click comes; the
        // component is captured by reference and lives on the panel that holds the button.
        button.AddClickListener([&choices, side] { choices.ChooseSize(side); });
        choices.sizeMarks.emplace_back(side, mark);
    }
}

// The frames show their shape rather than a word.
void BuildFrames(SceneAssembly& a, SceneObject& card, ExportChoices& choices) {
    SceneObject& row = Row(card, "Frames", kFrameTop, kFrameHeight);
    struct Frame {
        const char* name;
        PictureFrame frame;
        float radius;
    };
    // The corner radius alone makes the shape of a 100-unit square: 0 leaves it square, 50 is half
    // the side and gives a circle, 20 rounds the corners.
    const Frame frames[] = {{"Square", PictureFrame::Square, 0},
                            {"Circle", PictureFrame::Circle, kShapeSide / 2},
                            {"Rounded", PictureFrame::Rounded, kShapeSide * 0.2f}};
    int index = 0;
    for (const Frame& f : frames) {
        SceneObject* mark = nullptr;
        UiButton& button = OptionButton(a, row, std::string("Frame") + f.name, index++, 3, mark);
        SceneObject& shape = button.Object().CreateChild("Shape");
        // Centred in the button and raised by 6 units, from -44 to 56 vertically, to leave more
        // room for the mark at the lower edge.
        UiBuilder::Span(shape, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kShapeSide / 2, -kShapeSide / 2 + 6},
                        {kShapeSide / 2, kShapeSide / 2 + 6});
        UiBuilder::Panel(shape, Theme::ButtonText(), f.radius).SetRaycastTarget(false);
        // A copy for the listener: the table of frames is local and ends with this function.
        PictureFrame frame = f.frame;
        button.AddClickListener([&choices, frame] { choices.ChooseFrame(frame); });
        choices.frameMarks.emplace_back(f.frame, mark);
    }
}

} // namespace

void ExportChoicesSection::Build(SceneAssembly& a) {
    SceneObject& panel = SceneWidgets::ClosablePanel(a, "ExportChoices", kCardHeight);
    // Relies on ClosablePanel giving the panel a child named "Card"; the result is used without a
    // check.
    SceneObject& card = *panel.Find("Card");
    ExportChoices& choices = panel.AddComponent<ExportChoices>();
    choices.layers = a.layers;
    // The component sits on the object it shows and hides. Opening still works while the panel is
    // inactive, because the listener on the export button calls Open directly.
    choices.panel = &panel;

    SceneObject& title = card.CreateChild("exportbutton");
    // The right margin leaves a tool button's width and 48 units more free beside the title.
    UiBuilder::TopBand(title, kTitleTop, kTitleHeight, kInset, SceneWidgets::kToolSide + 48);
    a.theme->Texts.push_back(
        &UiBuilder::Label(title, "exportbutton", 52, Theme::ButtonText(), HAlign::Left, true));
    // The object is named after its text key, and it is the object, not the text, that goes to the
    // labels.
    a.labels->goArray.push_back(&title);

    BuildSizes(a, card, choices);
    BuildFrames(a, card, choices);
    SceneObject& backgroundRow = Row(card, "Background", kBackgroundTop, kRowHeight);
    // One button of one fills the whole row. OptionButton writes the mark straight into the
    // component, so ShowMarks finds it there.
    UiButton& background = OptionButton(a, backgroundRow, "nobackground", 0, 1, choices.backgroundMark);
    Caption(a, background.Object(), "nobackground");
    a.labels->goArray.push_back(&background.Object());
    background.AddClickListener([&choices] { choices.ToggleBackground(); });

    SceneObject& exportRow = card.CreateChild("Go");
    UiBuilder::BottomBand(exportRow, kInset, kRowHeight, kInset - kGap / 2, kInset - kGap / 2);
    // Export is the card's action, filled; the choices above it are outlined.
    UiButton& go = SceneWidgets::FilledButton(exportRow, "exportbutton", kRowHeight, kTextSize);
    // Replaces the button's own placement: it fills the row less half a gap at each side, which
    // lines it up with the options above at 60 units from the card's edges.
    UiBuilder::Span(go.Object(), {0, 0}, {1, 1}, {kGap / 2, 0}, {-kGap / 2, 0});
    a.labels->goArray.push_back(&go.Object());
    go.AddClickListener([&choices] { choices.Export(); });

    if (a.menu) {
        a.menu->exportChoices = &panel;
    }
    // Held, the export button opens the choices; a tap exports as it always did.
    if (SceneObject* exportButton = a.root.Find("Square/Tools/Export")) {
        // The path and the UiButton on that object must match what the square's section builds: a
        // missing object skips the long press, but a missing button is not checked.
        exportButton->GetComponent<UiButton>()->AddLongPressListener([&choices] { choices.Open(); });
    }
}
