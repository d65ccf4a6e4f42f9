#include "app/scene/MenuSection.h"

#include "app/scene/ColumnLayout.h"
#include "app/scene/GridLayout.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/SceneWidgets.h"
#include "app/scene/UiBuilder.h"

#include "avatar/Layers.h"
#include "editor_ui/Theme.h"
#include "localisation/LocalizationUI.h"
#include "menu/MenuController.h"
#include "menu/SlotsUnlocker.h"
#include "unlock/UnlockController.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/CardFit.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <string>

namespace {

// Canvas units.
constexpr float kMenuCardWidth = 860;
// Six entries: save, load, privacy, rating, the social page and the avatar's link; the card ends
// below the last one shown.
constexpr float kMenuCardHeight = 1130;
constexpr float kEntryHeight = 120;
constexpr float kEntryGap = 28;
constexpr float kEntryTop = 190;
constexpr float kWindowWidth = 980;
constexpr float kWindowHeight = 1640;
constexpr float kTitleHeight = 150;
constexpr float kSlotSide = 200;
constexpr float kSlotGap = 20;
constexpr float kMoreHeight = 120;
constexpr float kInset = 40;
// Four columns of slots fill the window between these margins.
constexpr float kGridInset = 60;
constexpr float kTextSize = 40;
constexpr float kSlotTextSize = 34;

// A wide themed button with a label; named after its text key when it has one.
UiButton& WideButton(SceneAssembly& a, SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kEntryHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& caption = object.CreateChild("Label");
    UiBuilder::Fill(caption, 16);
    UiText& text = UiBuilder::Label(caption, name, kTextSize, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    return button;
}

void BuildMenuPanel(SceneAssembly& a, MenuController& menu) {
    SceneObject& panel = SceneWidgets::Overlay(a.root, "MenuPanel");
    SceneObject& card = SceneWidgets::Card(a, panel, kMenuCardWidth, kMenuCardHeight);
    UiButton& close = SceneWidgets::CloseButton(a, card);
    close.AddClickListener([&menu] { menu.ClickMenuButton(); });
    // Save and Load first; the column has room below them for more entries.
    SceneObject& entries = card.CreateChild("Buttons");
    UiBuilder::Span(entries, {0, 0}, {1, 1}, {kInset * 2, kInset}, {-kInset * 2, -kEntryTop});
    // An entry hidden where it does not apply (Privacy outside the consent countries) leaves no hole.
    ColumnLayout& column = entries.AddComponent<ColumnLayout>();
    column.spacing = kEntryGap;
    column.card = card.GetComponent<CardFit>();
    column.cardChrome = kEntryTop + 2 * kInset;
    UiButton& saveButton = WideButton(a, entries, "savebutton");
    UiBuilder::TopBand(saveButton.Object(), 0, kEntryHeight);
    saveButton.AddClickListener([&menu] { menu.SaveSlots(); });
    UiButton& loadButton = WideButton(a, entries, "loadbutton");
    UiBuilder::TopBand(loadButton.Object(), kEntryHeight + kEntryGap, kEntryHeight);
    loadButton.AddClickListener([&menu] { menu.LoadSlots(); });
    a.labels->goArray.push_back(&saveButton.Object());
    a.labels->goArray.push_back(&loadButton.Object());
    menu.buttons = &panel;
    a.menuPanel = &panel;
    a.menuEntries = &entries;
}

// One slot: a themed face that shows the preview, and a label for the save time or "empty".
SceneObject& BuildSlotTemplate(SceneAssembly& a) {
    SceneObject& slot = a.templates->CreateChild("SlotButton");
    slot.SetActive(false);
    UiBuilder::FromTopLeft(slot, 0, 0, kSlotSide, kSlotSide);
    UiImage& face = UiBuilder::Panel(slot, RgbaColor::white, 28);
    face.SetPreserveAspect(true);
    UiButton& button = slot.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& caption = slot.CreateChild("Label");
    UiBuilder::Fill(caption, 12);
    UiText& text = UiBuilder::Label(caption, "", kSlotTextSize, Theme::ButtonText(), HAlign::Center);
    text.SetWrap(true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    return slot;
}

SceneObject& BuildSlotGrid(SceneAssembly& a, SceneObject& card) {
    SceneObject& view = card.CreateChild("Scroll");
    UiBuilder::Span(view, {0, 0}, {1, 1}, {kGridInset, kInset * 2 + kMoreHeight},
                    {-kGridInset, -kTitleHeight});
    UiBuilder::Panel(view, {1, 1, 1, 0.01f}); // takes drags on the gaps between slots
    view.AddComponent<RectMask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetAxes(false, true);
    scroll.SetMovementType(ScrollMovement::Clamped);
    SceneObject& slots = view.CreateChild("Slots");
    LayoutRect& layout = slots.Layout();
    layout.SetAnchorMin({0, 1});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({0, 1});
    layout.SetSizeDelta({0, 0});
    layout.SetAnchoredPosition({0, 0}); // the pivot's move shifted it
    scroll.SetContent(&slots);
    GridLayout& grid = slots.AddComponent<GridLayout>();
    grid.rightToLeft = a.rightToLeft;
    grid.cellSize = {kSlotSide, kSlotSide};
    grid.spacing = kSlotGap;
    grid.fitHeight = true;
    return slots;
}

void BuildMoreSlots(SceneAssembly& a, SceneObject& card, MenuController& menu) {
    UiButton& more = WideButton(a, card, "MoreSlots");
    UiBuilder::Span(more.Object(), {0, 0}, {1, 0}, {kInset * 2, kInset}, {-kInset * 2, kInset + kMoreHeight});
    SlotsUnlocker& unlocker = more.Object().AddComponent<SlotsUnlocker>();
    unlocker.MoreSlots = &more;
    unlocker.MoreSlotsText = more.Object().GetComponentInChildren<UiText>(true);
    unlocker.Layers = a.layers;
    unlocker.MenuController = &menu;
    more.AddClickListener([&unlocker] { unlocker.OnClick(); });
    menu.moreButton = &more.Object();
}

void BuildSlotWindow(SceneAssembly& a, MenuController& menu) {
    SceneObject& window = SceneWidgets::Overlay(a.root, "SlotWindow");
    SceneObject& card = SceneWidgets::Card(a, window, kWindowWidth, kWindowHeight);
    // On a short screen the grid of slots is cut and scrolls; the title, Close and the more-slots
    // button stay.
    CardFit& fit = *card.GetComponent<CardFit>();
    fit.bodyScrolls = true;
    fit.header = kTitleHeight;
    fit.footer = kInset * 2 + kMoreHeight;
    fit.leastBody = kSlotSide + 2 * kSlotGap; // one whole row of slots

    SceneObject& title = card.CreateChild("inputtitle");
    UiBuilder::TopBand(title, 36, kTitleHeight - 60, kInset * 2, SceneWidgets::kToolSide + 48);
    a.theme->Texts.push_back(
        &UiBuilder::Label(title, "inputtitle", kTextSize, Theme::ButtonText(), HAlign::Left, true));
    a.labels->goArray.push_back(&title);
    UiButton& close = SceneWidgets::CloseButton(a, card);
    close.AddClickListener([&menu] { menu.HideSlots(); });
    menu.saveLoadSlots = &BuildSlotGrid(a, card);
    fit.body = card.Find("Scroll")->GetComponent<ScrollView>();
    menu.saveLoadWindow = &window;
    BuildMoreSlots(a, card, menu);
}

} // namespace

void MenuSection::Build(SceneAssembly& a) {
    MenuController& menu = a.root.AddComponent<MenuController>();
    menu.layers = a.layers;
    menu.slotTemplate = &BuildSlotTemplate(a);
    menu.exporter = a.exporter;
    menu.unlockPanel = a.unlockPanel;
    menu.miniGame = a.miniGame;
    menu.unlockNotice = a.unlock ? a.unlock->SuccessNotice : nullptr;
    BuildMenuPanel(a, menu);
    BuildSlotWindow(a, menu);
    a.menu = &menu;
    a.layers->menuPanel = a.menuPanel;
    UiButton* menuButton = a.layers->menuButton->GetComponent<UiButton>();
    menuButton->AddClickListener([&menu] { menu.ClickMenuButton(); });
}
