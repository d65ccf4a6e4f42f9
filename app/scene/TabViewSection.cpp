#include "app/scene/TabViewSection.h"

#include "app/scene/EditorScene.h"
#include "app/scene/GridLayout.h"
#include "app/scene/PaletteLayout.h"
#include "app/scene/SceneAssembly.h"
#include "app/scene/UiBuilder.h"

#include "avatar/Layers.h"
#include "editor_ui/EditorStartup.h"
#include "editor_ui/KeptLayers.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableViewController.h"
#include "editor_ui/Theme.h"

#include "platform/pictures/Sprite.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPicker.h"
#include "platform/ui/picker/PickerPictures.h"

namespace {

// Canvas units.
constexpr float kIconSide = 200;
constexpr float kIconRadius = 44;
constexpr float kHoverEdge = 5;
constexpr float kSwatchSide = 104;
constexpr float kSwatchFontSize = 24;
constexpr float kSwatchGap = 18;
constexpr float kToggleHeight = 72;
constexpr float kToggleFontSize = 34;
constexpr float kPaletteInset = 36;
constexpr float kIndicatorWidth = 10;
constexpr float kIndicatorHeight = 120;

const ColorPickerStyle& PaletteStyle() {
    static const ColorPickerStyle style = [] {
        ColorPickerStyle s;
        s.width = 380;
        s.gap = 18;
        s.hueBarHeight = 46;
        s.hexRowHeight = 64;
        s.areaHandleSize = 48;
        s.knobSize = 56;
        // The rows touch: three of them fit under the button in a phone's palette.
        s.sliderHeight = 96;
        s.ringWidth = 6;
        s.fontSize = 36;
        s.textColor = Theme::ButtonText();
        return s;
    }();
    return style;
}

std::shared_ptr<Sprite> HueStrip() {
    auto texture = std::make_shared<Texture>(64, 1, TextureFormat::RGBA32, "Palette mark");
    PickerPictures::PaintHueStrip(*texture);
    return Sprite::Create(texture);
}

TabIcon& BuildIconTemplate(SceneAssembly& a) {
    SceneObject& object = a.templates->CreateChild("TabIcon");
    object.SetActive(false);
    UiBuilder::Span(object, {0, 1}, {0, 1}, {0, -kIconSide}, {kIconSide, 0});
    object.Layout().SetPivot({0, 1});
    TabIcon& icon = object.AddComponent<TabIcon>();
    icon.BG = &UiBuilder::Panel(object, RgbaColor::white, kIconRadius);
    icon.Button = &object.AddComponent<UiButton>();
    icon.Button->SetTargetGraphic(icon.BG);
    // Under the picture: a faint edge in the frame's colour, the inside in the background's.
    SceneObject& hover = object.CreateChild("Hover");
    UiBuilder::Fill(hover);
    UiBuilder::Panel(hover, Theme::Border(), kIconRadius).SetRaycastTarget(false);
    SceneObject& inside = hover.CreateChild("Inside");
    UiBuilder::Fill(inside, kHoverEdge);
    icon.HoverFill = &UiBuilder::Panel(inside, Theme::IconBackground(), kIconRadius - kHoverEdge);
    icon.HoverFill->SetRaycastTarget(false);
    icon.Hover = &hover;
    SceneObject& picture = object.CreateChild("Picture");
    UiBuilder::Fill(picture, 20);
    icon.Icon = &UiBuilder::Picture(picture, nullptr);
    icon.Icon->SetColor(RgbaColor::white);
    SceneObject& frame = object.CreateChild("Frame");
    UiBuilder::Span(frame, {0, 0}, {1, 0}, {40, 6}, {-40, 14});
    icon.Border = &UiBuilder::Panel(frame, RgbaColor::white, 4);
    icon.Border->SetRaycastTarget(false);
    // A palette tab's frame is a strip of every hue: it reads as colour, not as a badge to clear.
    SceneObject& mark = object.CreateChild("PaletteMark");
    UiBuilder::Span(mark, {0, 0}, {1, 0}, {40, 4}, {-40, 16});
    UiBuilder::Picture(mark, HueStrip()).SetPreserveAspect(false);
    icon.Palette = &mark;
    SceneObject& kept = object.CreateChild("Kept");
    UiBuilder::Span(kept, {0, 1}, {0, 1}, {10, -66}, {66, -10});
    UiBuilder::Picture(kept, a.LoadSprite("ui/kept")).SetRaycastTarget(false);
    kept.SetActive(false);
    icon.Kept = &kept;
    // Pivoted at its top-right corner in a right-to-left bar, so that the icons run from its right.
    if (a.rightToLeft) {
        object.Layout().MirrorHorizontally();
    }
    return icon;
}

void BuildBar(SceneAssembly& a, SceneObject& tabView) {
    SceneObject& strip = tabView.CreateChild("Tabs");
    UiBuilder::TopBand(strip, 0, EditorScene::kBarHeight);
    a.theme->Backgrounds.push_back(&UiBuilder::Panel(strip, RgbaColor::white));
    strip.AddComponent<RectMask>();
    ScrollView& scroll = strip.AddComponent<ScrollView>();
    scroll.SetAxes(true, false);
    SceneObject& icons = strip.CreateChild("Icons");
    UiBuilder::Span(icons, {0, 0}, {0, 1});
    icons.Layout().SetPivot({0, 1});
    // From the strip's right edge, growing leftwards as tabs are added, in a right-to-left language.
    if (a.rightToLeft) {
        icons.Layout().MirrorHorizontally();
        scroll.SetStartsAtRight(true);
    }
    scroll.SetContent(&icons);
    a.bar = &tabView.AddComponent<TabViewController>();
    a.bar->rightToLeft = a.rightToLeft;
    a.bar->iconsContainer = &icons;
    a.bar->iconsScrollRect = &scroll;
    a.bar->iconTemplate = &BuildIconTemplate(a);
    a.layers->tabView = &tabView;
}

void BuildGrid(SceneAssembly& a, SceneObject& tabView) {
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
    // At the left edge in a right-to-left language, the end of the rows.
    if (a.rightToLeft) {
        UiBuilder::MirrorInside(content);
    }
    a.grid = &view.AddComponent<TableViewController>();
    a.grid->rightToLeft = a.rightToLeft;
    a.grid->partsContainerTransform = &content;
    a.grid->scrollView = &scroll;
    a.grid->scrollTransform = &indicator.Layout();
    a.grid->scrollImage = &bar;
    a.grid->lockSprite = a.LoadSprite("ui/lock");
    a.bar->tableViewController = a.grid;
    a.layers->tabViewNeeds = {EditorScene::kBarHeight, a.grid->padding, EditorScene::kMinTileSide, 0,
                              EditorScene::kSquareControlsDepth};
    a.bar->partsContainerTransform = &content;
    a.bar->contentScrollRect = &scroll;
}

UiButton& BuildSwatchTemplate(SceneAssembly& a) {
    SceneObject& swatch = a.templates->CreateChild("Swatch");
    swatch.SetActive(false);
    UiBuilder::FromTopLeft(swatch, 0, 0, kSwatchSide, kSwatchSide);
    UiImage& face = UiBuilder::Panel(swatch, RgbaColor::white, kSwatchSide / 2);
    UiButton& button = swatch.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    // The red, green and blue values on three small lines; the palette picks dark or white text
    // for each swatch's colour.
    SceneObject& label = swatch.CreateChild("Label");
    UiBuilder::Fill(label, 6);
    UiText& text = UiBuilder::Label(label, "", kSwatchFontSize, Theme::ButtonText(), HAlign::Center, true);
    text.SetRaycastTarget(false);
    return button;
}

UiButton& SliderToggle(SceneAssembly& a, SceneObject& parent, const char* name, const char* caption) {
    SceneObject& object = parent.CreateChild(name);
    UiImage& face = UiBuilder::Panel(object, RgbaColor::white, kToggleHeight / 2);
    UiButton& button = object.AddComponent<UiButton>();
    button.SetTargetGraphic(&face);
    SceneObject& label = object.CreateChild("Caption");
    UiBuilder::Fill(label, 8);
    UiText& text =
        UiBuilder::Label(label, caption, kToggleFontSize, Theme::ButtonText(), HAlign::Center, true);
    text.SetRaycastTarget(false);
    a.theme->Buttons.push_back(&button);
    return button;
}

void BuildPalette(SceneAssembly& a, SceneObject& tabView) {
    // A vertical scroll view: on a short screen the swatches and sliders below its edge stay in reach.
    SceneObject& area = tabView.CreateChild("Palette");
    UiBuilder::Span(area, {0, 0}, {1, 1}, {0, 0}, {0, -EditorScene::kBarHeight});
    // No picture of its own: the area lies over the grid, which takes the taps while the picker is hidden.
    area.AddComponent<RectMask>();
    ScrollView& scroll = area.AddComponent<ScrollView>();
    scroll.SetAxes(false, true);
    const ColorPickerStyle& style = PaletteStyle();
    const float width = 2 * style.width + kPaletteInset;
    SceneObject& group = area.CreateChild("Group");
    UiBuilder::Span(group, {0.5f, 1}, {0.5f, 1}, {-width / 2, 0}, {width / 2, 0});
    group.Layout().SetPivot({0.5f, 1});
    scroll.SetContent(&group);
    a.picker = &ColorPicker::Build(group, style);
    LayoutRect& pickerLayout = a.picker->Object().Layout();
    const Vec2 size = pickerLayout.Size();
    // The scroll view keeps the content's top at its own: the margin is inside the content.
    UiBuilder::FromTopLeft(a.picker->Object(), 0, kPaletteInset, size.x, size.y);
    pickerLayout.SetPivot({0.5f, 1});
    // First under the picker, so that its own parts lie over it and take their drags themselves.
    SceneObject& surface = a.picker->Object().CreateChild("DragSurface");
    surface.SetSiblingIndex(0);
    UiBuilder::Panel(surface, {1, 1, 1, 0.01f});
    // The sliders start hidden; the column's button beside the picker shows them.
    for (SceneObject* row : a.picker->RGBS) {
        row->SetActive(false);
    }
    SceneObject& colors = a.picker->Object().CreateChild("Colors");
    GridLayout& grid = colors.AddComponent<GridLayout>();
    grid.cellSize = {kSwatchSide, kSwatchSide};
    grid.spacing = kSwatchGap;
    UiButton& show = SliderToggle(a, a.picker->Object(), "ShowRGB", "+ RGB");
    UiButton& hide = SliderToggle(a, a.picker->Object(), "HideRGB", "\u2212 RGB");
    hide.Object().SetActive(false);
    TabViewController* bar = a.bar;
    show.AddClickListener([bar] { bar->showRGB(); });
    hide.AddClickListener([bar] { bar->hideRGB(); });
    a.bar->showRGBButton = &show.Object();
    a.bar->hideRGBButton = &hide.Object();
    PaletteLayout& layout = area.AddComponent<PaletteLayout>();
    layout.picker = &a.picker->Object();
    layout.content = &group;
    layout.colors = &colors;
    layout.showButton = &show.Object();
    layout.hideButton = &hide.Object();
    layout.sliders = a.picker->RGBS;
    layout.pickerParts = {a.picker->svArea.root, a.picker->hueBar.root, a.picker->hexText->Object().Parent()};
    layout.columnLeft = style.width + kPaletteInset;
    layout.columnWidth = style.width;
    layout.pickerHeight = style.width + style.gap + style.hueBarHeight + style.gap + style.hexRowHeight;
    layout.buttonHeight = kToggleHeight;
    layout.sliderHeight = style.sliderHeight;
    layout.gap = style.gap;
    layout.swatchSide = kSwatchSide;
    layout.swatchGap = kSwatchGap;
    layout.bottomMargin = 2 * kPaletteInset; // the margins above and below
    layout.dragSurface = &surface;
    layout.area = &area;
    layout.pickerTop = kPaletteInset;
    layout.Arrange();
    Layers* layers = a.layers;
    a.picker->onColorChanged.AddListener([layers](RgbaColor c) { layers->changeColor(c); });
    a.bar->colorPicker = a.picker;
    a.bar->RGBS = a.picker->RGBS;
    a.layers->colorPicker = &a.picker->Object();
    a.layers->colorsContainer = &colors;
    a.layers->swatchTemplate = &BuildSwatchTemplate(a).Object();
}

} // namespace

void TabViewSection::Build(SceneAssembly& a) {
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
    // Once the start-up has made the tabs, a long press on one keeps its layer from the random button.
    Layers& layers = *a.layers;
    TabViewController& bar = *a.bar;
    layers.editorStartup = [&layers, &bar, startup = layers.editorStartup] {
        startup();
        KeptLayers::Attach(layers, bar);
    };
}
