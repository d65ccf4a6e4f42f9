#include "app/EditorScene.h"

#include "app/GridLayout.h"
#include "app/UiBuilder.h"

#include "ads/AdsController.h"
#include "avatar/Layers.h"
#include "editor_ui/EditorStartup.h"
#include "editor_ui/ProgressText.h"
#include "editor_ui/Rotator.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableViewController.h"
#include "editor_ui/Theme.h"
#include "export/Screenshoter.h"
#include "localisation/LocalizationUI.h"

#include "platform/Engine.h"
#include "platform/ResourceStore.h"
#include "platform/SceneObject.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Sections: the root and templates; the avatar's square and its buttons; the tab view (bar, grid,
// palette); the overlays (export, menu, unlock); the theme and the labels.

namespace {

// Canvas units.
constexpr float kFrame = 1024;
constexpr float kMargin = 28;
constexpr float kToolSide = 120;
constexpr float kGlyphInset = 22;
constexpr float kActionHeight = 104;
constexpr float kActionGap = 20;
constexpr float kCaptionSize = 38;
constexpr float kCardRadius = 48;
constexpr float kIconSide = 200;
constexpr float kSwatchSide = 96;
constexpr float kSwatchGap = 18;
constexpr int kSwatchColumns = 3;
constexpr float kPaletteInset = 36;
constexpr float kIndicatorWidth = 10;
constexpr float kIndicatorHeight = 120;
constexpr float kDim = 0.45f;
constexpr int kLoadingFrames = 8;

const ColorPickerStyle& PaletteStyle() {
    static const ColorPickerStyle style = [] {
        ColorPickerStyle s;
        s.width = 380;
        s.gap = 18;
        s.hueBarHeight = 46;
        s.hexRowHeight = 64;
        s.areaHandleSize = 48;
        s.knobSize = 56;
        s.ringWidth = 6;
        s.fontSize = 36;
        s.textColor = Theme::ButtonText();
        return s;
    }();
    return style;
}

// Everything the sections share while the scene is built.
struct Assembly {
    Engine& engine;
    SceneObject& root;
    Layers* layers = nullptr;
    TabViewController* bar = nullptr;
    TableViewController* grid = nullptr;
    ColorPicker* picker = nullptr;
    Theme* theme = nullptr;
    LocalizationUI* labels = nullptr;
    SceneObject* templates = nullptr;

    std::shared_ptr<Sprite> LoadSprite(const std::string& path) const {
        ResourceStore* store = engine.FindService<ResourceStore>();
        return store ? store->LoadSprite(path) : nullptr;
    }
};

SceneObject& Overlay(SceneObject& parent, const std::string& name) {
    SceneObject& overlay = parent.CreateChild(name);
    UiBuilder::Fill(overlay);
    UiBuilder::Panel(overlay, {0.13f, 0.04f, 0.08f, kDim}); // takes the taps behind it
    overlay.SetActive(false);
    return overlay;
}

SceneObject& Card(SceneObject& overlay, float width, float height) {
    SceneObject& card = overlay.CreateChild("Card");
    UiBuilder::Span(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {-width / 2, -height / 2}, {width / 2, height / 2});
    UiBuilder::Panel(card, RgbaColor::white, kCardRadius);
    return card;
}

// ---- Root and templates ----

void BuildTemplates(Assembly& a) {
    a.templates = &a.root.CreateChild("Templates");
    SceneObject& part = a.templates->CreateChild("PartImage");
    part.SetActive(false);
    part.AddComponent<UiImage>().SetRaycastTarget(false);
    // Anchored and pivoted at the container's top-right corner: the sizes table's numbers are the
    // distances from the frame's right and top edges.
    part.Layout().SetAnchorMin({1, 1});
    part.Layout().SetAnchorMax({1, 1});
    part.Layout().SetPivot({1, 1});
    SceneObject& container = a.templates->CreateChild("LayerContainer");
    container.SetActive(false);
    UiBuilder::Fill(container);
    a.layers->spriteTemplate = &part;
    a.layers->containerTemplate = &container;
}

// ---- The avatar's square ----

UiButton& RoundButton(Assembly& a, SceneObject& parent, const std::string& name, const std::string& glyph) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = UiBuilder::Picture(object, a.LoadSprite("ui/button"));
    face.SetRaycastTarget(true);
    if (!face.sprite()) {
        face.SetColor(RgbaColor::white);
        face.SetCornerRadius(kToolSide / 2);
    }
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& icon = object.CreateChild("Glyph");
    UiBuilder::Fill(icon, kGlyphInset);
    UiBuilder::Picture(icon, a.LoadSprite(glyph));
    a.theme->Buttons.push_back(&button);
    return button;
}

// A pill with a glyph and a caption; the object is named after the caption's text key.
UiButton& ActionButton(Assembly& a, SceneObject& parent, const std::string& key, const std::string& glyph) {
    SceneObject& object = parent.CreateChild(key);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kActionHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& icon = object.CreateChild("Glyph");
    UiBuilder::Span(icon, {0, 0}, {0, 1}, {18, 14}, {18 + kActionHeight - 28, -14});
    UiBuilder::Picture(icon, a.LoadSprite(glyph));
    SceneObject& caption = object.CreateChild("Caption");
    UiBuilder::Span(caption, {0, 0}, {1, 1}, {kActionHeight, 8}, {-22, -8});
    UiText& text = UiBuilder::Label(caption, key, kCaptionSize, Theme::ButtonText(), HAlign::Center, true);
    a.theme->Buttons.push_back(&button);
    a.theme->Texts.push_back(&text);
    a.labels->goArray.push_back(&object);
    return button;
}

void BuildAvatar(Assembly& a, SceneObject& square) {
    SceneObject& avatar = square.CreateChild("Avatar");
    UiBuilder::Span(avatar, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kFrame / 2, -kFrame / 2}, {kFrame / 2, kFrame / 2});
    // The 1024 frame fills the square whatever the screen: the square is always the short side.
    const float scale = EditorScene::kSquare / kFrame;
    avatar.Layout().SetLocalScale({scale, scale, 1});
    avatar.AddComponent<RectMask>();
    a.layers = &avatar.AddComponent<Layers>();
    a.layers->canvas = &a.root;
}

void BuildTools(Assembly& a, SceneObject& square) {
    SceneObject& tools = square.CreateChild("Tools");
    UiBuilder::Fill(tools, kMargin);
    UiButton& menu = RoundButton(a, tools, "Menu", "ui/menu");
    UiBuilder::FromTopLeft(menu.Object(), 0, 0, kToolSide, kToolSide);
    UiButton& share = RoundButton(a, tools, "Share", "ui/share");
    UiBuilder::Span(share.Object(), {1, 1}, {1, 1}, {-kToolSide, -kToolSide}, {0, 0});
    UiButton& exportButton = RoundButton(a, tools, "Export", "ui/export");
    const float below = kToolSide + kActionGap;
    UiBuilder::Span(exportButton.Object(), {1, 1}, {1, 1}, {-kToolSide, -below - kToolSide}, {0, -below});
    a.layers->menuButton = &menu.Object();
    a.layers->shareButton = &share.Object();
    // The menu button carries the theme's accent (its "more" button).
    a.theme->MoreButton = &menu;
    Layers* layers = a.layers;
    exportButton.AddClickListener([layers] { layers->ExportAvatar(); });
    share.AddClickListener([layers] { layers->ShareAvatar(); });
}

void BuildActions(Assembly& a, SceneObject& square) {
    SceneObject& row = square.CreateChild("Actions");
    UiBuilder::Span(row, {0, 0}, {1, 0}, {kMargin, kMargin}, {-kMargin, kMargin + kActionHeight});
    struct Action {
        const char* key;
        const char* glyph;
        std::function<void(Layers&)> run;
    };
    const Action actions[] = {
        {"randombutton", "ui/random", [](Layers& l) { l.RandomAvatar(); }},
        {"clearlayerbutton", "ui/clear_layer", [](Layers& l) { l.ResetLayer(); }},
        {"clearbutton", "ui/clear", [](Layers& l) { l.ClearAvatar(); }},
    };
    const float count = static_cast<float>(std::size(actions));
    for (size_t i = 0; i < std::size(actions); ++i) {
        UiButton& button = ActionButton(a, row, actions[i].key, actions[i].glyph);
        const float from = static_cast<float>(i) / count, to = static_cast<float>(i + 1) / count;
        const float left = i == 0 ? 0 : kActionGap / 2,
                    right = i + 1 == std::size(actions) ? 0 : kActionGap / 2;
        UiBuilder::Span(button.Object(), {from, 0}, {to, 1}, {left, 0}, {-right, 0});
        Layers* layers = a.layers;
        button.AddClickListener([layers, run = actions[i].run] { run(*layers); });
    }
}

void BuildSquare(Assembly& a) {
    // The free square at the top-right corner: the top of an upright screen, the right of a lying one.
    SceneObject& square = a.root.CreateChild("Square");
    UiBuilder::Span(square, {1, 1}, {1, 1}, {-EditorScene::kSquare, -EditorScene::kSquare}, {0, 0});
    BuildAvatar(a, square);
    BuildTemplates(a);
    BuildTools(a, square);
    BuildActions(a, square);
}

// ---- The tab view ----

TabIcon& BuildIconTemplate(Assembly& a) {
    SceneObject& object = a.templates->CreateChild("TabIcon");
    object.SetActive(false);
    UiBuilder::Span(object, {0, 1}, {0, 1}, {0, -kIconSide}, {kIconSide, 0});
    object.Layout().SetPivot({0, 1});
    TabIcon& icon = object.AddComponent<TabIcon>();
    icon.BG = &UiBuilder::Panel(object, RgbaColor::white, 44);
    icon.Button = &object.AddComponent<UiButton>();
    icon.Button->SetTargetGraphic(icon.BG);
    SceneObject& picture = object.CreateChild("Picture");
    UiBuilder::Fill(picture, 20);
    icon.Icon = &UiBuilder::Picture(picture, nullptr);
    icon.Icon->SetColor(RgbaColor::white);
    SceneObject& frame = object.CreateChild("Frame");
    UiBuilder::Span(frame, {0, 0}, {1, 0}, {40, 6}, {-40, 14});
    icon.Border = &UiBuilder::Panel(frame, RgbaColor::white, 4);
    icon.Border->SetRaycastTarget(false);
    SceneObject& mark = object.CreateChild("PaletteMark");
    UiBuilder::Span(mark, {1, 1}, {1, 1}, {-52, -52}, {-12, -12});
    UiBuilder::Panel(mark, Theme::Border(), 20).SetRaycastTarget(false);
    icon.Palette = &mark;
    return icon;
}

void BuildBar(Assembly& a, SceneObject& tabView) {
    SceneObject& strip = tabView.CreateChild("Tabs");
    UiBuilder::TopBand(strip, 0, EditorScene::kBarHeight);
    a.theme->Backgrounds.push_back(&UiBuilder::Panel(strip, RgbaColor::white));
    strip.AddComponent<RectMask>();
    ScrollView& scroll = strip.AddComponent<ScrollView>();
    scroll.SetAxes(true, false);
    SceneObject& icons = strip.CreateChild("Icons");
    UiBuilder::Span(icons, {0, 0}, {0, 1});
    icons.Layout().SetPivot({0, 1});
    scroll.SetContent(&icons);
    a.bar = &tabView.AddComponent<TabViewController>();
    a.bar->iconsContainer = &icons;
    a.bar->iconTemplate = &BuildIconTemplate(a);
    a.layers->tabView = &tabView;
}

void BuildGrid(Assembly& a, SceneObject& tabView) {
    SceneObject& view = tabView.CreateChild("Grid");
    UiBuilder::Span(view, {0, 0}, {1, 1}, {0, 0}, {0, -EditorScene::kBarHeight});
    view.Layout().SetPivot({0, 1});
    UiBuilder::Panel(view, {1, 1, 1, 0.01f}); // takes drags on the gaps between tiles
    view.AddComponent<RectMask>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    scroll.SetAxes(false, true);
    SceneObject& content = view.CreateChild("Content");
    LayoutRect& layout = content.Layout();
    layout.SetAnchorMin({0, 1});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({0, 1});
    layout.SetSizeDelta({0, 0});
    scroll.SetContent(&content);
    // The indicator rides a thin track pinned to the content's right edge.
    SceneObject& track = content.CreateChild("ScrollTrack");
    UiBuilder::Span(track, {1, 1}, {1, 1}, {-kIndicatorWidth - 8, 0}, {-8, 0});
    track.Layout().SetPivot({0.5f, 1});
    SceneObject& indicator = track.CreateChild("ScrollIndicator");
    UiBuilder::Span(indicator, {0.5f, 1}, {0.5f, 1}, {-kIndicatorWidth / 2, -kIndicatorHeight},
                    {kIndicatorWidth / 2, 0});
    indicator.Layout().SetPivot({0.5f, 0});
    UiImage& bar = UiBuilder::Panel(indicator, {0.5f, 0.5f, 0.5f, 0}, kIndicatorWidth / 2);
    bar.SetRaycastTarget(false);
    a.grid = &view.AddComponent<TableViewController>();
    a.grid->partsContainerTransform = &content;
    a.grid->scrollView = &scroll;
    a.grid->scrollTransform = &indicator.Layout();
    a.grid->scrollImage = &bar;
    a.bar->tableViewController = a.grid;
    a.bar->partsContainerTransform = &content;
    a.bar->contentScrollRect = &scroll;
}

UiButton& BuildSwatchTemplate(Assembly& a) {
    SceneObject& swatch = a.templates->CreateChild("Swatch");
    swatch.SetActive(false);
    UiBuilder::FromTopLeft(swatch, 0, 0, kSwatchSide, kSwatchSide);
    UiImage& face = UiBuilder::Panel(swatch, RgbaColor::white, kSwatchSide / 2);
    UiButton& button = swatch.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    // The label's channel numbers are for the developer's eye; on a phone the swatch speaks by colour.
    SceneObject& label = swatch.CreateChild("Label");
    UiBuilder::Fill(label);
    UiBuilder::Label(label, "", 1, RgbaColor::clear).Object().SetActive(false);
    return button;
}

void BuildPalette(Assembly& a, SceneObject& tabView) {
    SceneObject& area = tabView.CreateChild("Palette");
    UiBuilder::Span(area, {0, 0}, {1, 1}, {0, 0}, {0, -EditorScene::kBarHeight});
    const ColorPickerStyle& style = PaletteStyle();
    const float swatches = kSwatchColumns * kSwatchSide + (kSwatchColumns - 1) * kSwatchGap;
    const float width = style.width + kPaletteInset + swatches;
    SceneObject& group = area.CreateChild("Group");
    UiBuilder::Span(group, {0.5f, 1}, {0.5f, 1}, {-width / 2, -kPaletteInset}, {width / 2, -kPaletteInset});
    a.picker = &ColorPicker::Build(group, style);
    LayoutRect& pickerLayout = a.picker->Object().Layout();
    const Vec2 size = pickerLayout.Size();
    UiBuilder::FromTopLeft(a.picker->Object(), 0, 0, size.x, size.y);
    pickerLayout.SetPivot({0.5f, 1});
    // Compact: the channel sliders stay hidden; the square, the hue bar and the hex row remain.
    for (SceneObject* row : a.picker->RGBS) {
        row->SetActive(false);
    }
    SceneObject& colors = a.picker->Object().CreateChild("Colors");
    UiBuilder::Span(colors, {1, 1}, {1, 1}, {kPaletteInset, -size.y}, {kPaletteInset + swatches, 0});
    GridLayout& layout = colors.AddComponent<GridLayout>();
    layout.cellSize = {kSwatchSide, kSwatchSide};
    layout.spacing = kSwatchGap;
    Layers* layers = a.layers;
    a.picker->onColorChanged.AddListener([layers](RgbaColor c) { layers->changeColor(c); });
    a.bar->colorPicker = a.picker;
    a.bar->RGBS = a.picker->RGBS;
    a.layers->colorPicker = &a.picker->Object();
    a.layers->colorsContainer = &colors;
    a.layers->swatchTemplate = &BuildSwatchTemplate(a).Object();
}

void BuildTabView(Assembly& a) {
    // Stretched over the canvas; the avatar controller's layout check moves its upper-right corner
    // to leave the square free and its lower edge above the banner.
    SceneObject& tabView = a.root.CreateChild("TabView");
    UiBuilder::Fill(tabView);
    tabView.Layout().SetAnchorMax({1, 1 - EditorScene::kSquare / 1920});
    a.theme->Backgrounds.push_back(&UiBuilder::Panel(tabView, RgbaColor::white));
    SceneObject& edge = tabView.CreateChild("Edge");
    UiBuilder::Span(edge, {0, 1}, {1, 1}, {0, -EditorScene::kBarHeight - 3}, {0, -EditorScene::kBarHeight});
    a.theme->Borders.push_back(&UiBuilder::Panel(edge, RgbaColor::white));
    BuildBar(a, tabView);
    BuildGrid(a, tabView);
    BuildPalette(a, tabView);
    EditorStartup::Attach(*a.layers, *a.bar);
}

// ---- Overlays ----

void BuildExporter(Assembly& a) {
    SceneObject& exporter = Overlay(a.root, "Exporter");
    SceneObject& card = Card(exporter, 560, 420);
    SceneObject& loading = card.CreateChild("Loading");
    UiBuilder::TopBand(loading, 48, 160, 200, 200);
    Rotator& rotator = loading.AddComponent<Rotator>();
    UiBuilder::Picture(loading, a.LoadSprite("loading/frame_0"));
    for (int i = 0; i < kLoadingFrames; ++i) {
        rotator.cadrs.push_back(a.LoadSprite("loading/frame_" + std::to_string(i)));
    }
    SceneObject& track = card.CreateChild("Track");
    UiBuilder::TopBand(track, 252, 28, 60, 60);
    UiBuilder::Panel(track, Theme::IconBackground(), 14);
    SceneObject& fill = track.CreateChild("ProgressBar");
    UiBuilder::Fill(fill);
    fill.Layout().SetPivot({0, 0.5f});
    fill.Layout().SetLocalScale({0, 1, 1});
    a.theme->Borders.push_back(&UiBuilder::Panel(fill, RgbaColor::white, 14));
    SceneObject& percent = card.CreateChild("Percent");
    UiBuilder::TopBand(percent, 300, 80, 60, 60);
    ProgressText& progress = percent.AddComponent<ProgressText>();
    progress.Label = &UiBuilder::Label(percent, "", 44, Theme::ButtonText(), HAlign::Center, true);
    progress.Image = &fill.Layout();
    a.layers->exporter = &exporter;
    a.layers->ProgressBar = &fill;
}

// A panel the editor opens over everything, closed by its button.
SceneObject& ClosablePanel(Assembly& a, const std::string& name) {
    SceneObject& panel = Overlay(a.root, name);
    SceneObject& card = Card(panel, 860, 980);
    UiButton& close = RoundButton(a, card, "Close", "ui/close");
    UiBuilder::Span(close.Object(), {1, 1}, {1, 1}, {-kToolSide - 24, -kToolSide - 24}, {-24, -24});
    close.AddClickListener([&panel] { panel.SetActive(false); });
    return panel;
}

void BuildPanels(Assembly& a) {
    // Both panels stay empty until the menu and the unlock offer fill them.
    SceneObject& menu = ClosablePanel(a, "MenuPanel");
    SceneObject& unlock = ClosablePanel(a, "UnlockPanel");
    a.layers->menuPanel = &menu;
    a.layers->UnlockPanel = &unlock;
    UiButton* menuButton = a.layers->menuButton->GetComponent<UiButton>();
    menuButton->AddClickListener([&menu] { menu.SetActive(!menu.ActiveSelf()); });
}

// ---- Root ----

void BuildRoot(Assembly& a) {
    Canvas& canvas = a.root.AddComponent<Canvas>();
    canvas.SetReferenceResolution({EditorScene::kSquare, 1920});
    a.theme = &a.root.AddComponent<Theme>();
    a.labels = &a.root.AddComponent<LocalizationUI>();
    SceneObject& background = a.root.CreateChild("Background");
    UiBuilder::Fill(background);
    UiImage& fill = UiBuilder::Panel(background, RgbaColor::white);
    fill.SetRaycastTarget(false);
    a.theme->Backgrounds.push_back(&fill);
}

} // namespace

SceneObject& EditorScene::Build(Engine& engine) {
    engine.CreateObject("Ads").AddComponent<AdsController>();
    // A development convenience: on the development host the S key saves a screen capture.
    if (const PlatformInfo* platform = engine.FindService<PlatformInfo>();
        platform && platform->IsDevelopmentHost()) {
        engine.CreateObject("Screenshoter").AddComponent<Screenshoter>();
    }
    Assembly a{engine, engine.CreateObject("Editor")};
    BuildRoot(a);
    BuildSquare(a);
    BuildTabView(a);
    BuildExporter(a);
    BuildPanels(a);
    return a.root;
}
