#include "editor_ui/tests/TabBarScene.h"

#include "editor_ui/EditorStartup.h"
#include "editor_ui/PaletteTab.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/TableCell.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

constexpr float kBarHeight = 240;
constexpr float kGridPadding = 40;
constexpr float kTile = 168;
constexpr float kPitch = 208;

// A child whose rectangle has its anchors and pivot at one point of the parent.
SceneObject& Pinned(SceneObject& parent, const std::string& name, Vec2 point, Vec2 anchoredPosition,
                    Vec2 size) {
    SceneObject& object = parent.CreateChild(name);
    LayoutRect& layout = object.Layout();
    layout.SetAnchorMin(point);
    layout.SetAnchorMax(point);
    layout.SetPivot(point);
    layout.SetAnchoredPosition(anchoredPosition);
    layout.SetSizeDelta(size);
    return object;
}

UiImage& Stretched(SceneObject& parent, const std::string& name) {
    SceneObject& object = parent.CreateChild(name);
    object.Layout().SetAnchorMin({0, 0});
    object.Layout().SetAnchorMax({1, 1});
    object.Layout().SetSizeDelta({0, 0});
    return object.AddComponent<UiImage>();
}

} // namespace

TabBarScene::TabBarScene() {
    avatar.configure = [this](Layers& layers) { Build(layers); };
}

TabBarScene::~TabBarScene() {
    // The interface holds the engine: it goes first.
    ui.reset();
    if (avatar.Running()) {
        avatar.Stop();
    }
}

void TabBarScene::Start() {
    PaletteTab::init = false;
    avatar.Start();
}

void TabBarScene::Build(Layers& layers) {
    Engine& engine = layers.GetEngine();
    auto created = SdlRenderDevice::CreateHeadless(static_cast<int>(kScreenWidth), static_cast<int>(kHeight));
    ASSERT_TRUE(created.ok()) << created.error();
    device = std::move(created.value());
    ui = std::make_unique<UiSystem>(engine, *device, UiHarness::Fonts());
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().SetReferenceResolution({kScreenWidth, kHeight});
    ui->SetScreen(static_cast<int>(kScreenWidth), static_cast<int>(kHeight), 160);

    MakeGrid(canvas);
    MakePicker(canvas, layers);
    MakeBar(canvas);
    EditorStartup::Attach(layers, *bar);
}

void TabBarScene::MakeBar(SceneObject& canvas) {
    SceneObject& barObject = canvas.CreateChild("TabBar");
    barObject.Layout().SetAnchorMin({0, 0});
    barObject.Layout().SetAnchorMax({1, 1});
    barObject.Layout().SetSizeDelta({0, 0});
    bar = &barObject.AddComponent<TabViewController>();
    // The icons' strip: its pivot at its top-left corner, at the top of the tab view.
    bar->iconsContainer = &Pinned(barObject, "Icons", {0, 0}, {0, kAreaTop}, {kWidth, kBarHeight});
    bar->iconsContainer->Layout().SetPivot({0, 1});

    // The icon template: anchored and pivoted at the strip's top-left corner.
    SceneObject& iconObject = Pinned(canvas, "IconTemplate", {0, 1}, {0, 0}, {200, 200});
    iconObject.SetActive(false);
    TabIcon& icon = iconObject.AddComponent<TabIcon>();
    icon.BG = &iconObject.AddComponent<UiImage>();
    icon.Button = &iconObject.AddComponent<UiButton>();
    icon.Icon = &Stretched(iconObject, "Picture");
    icon.Border = &Stretched(iconObject, "Frame");
    icon.Palette = &Stretched(iconObject, "PaletteMark").Object();
    bar->iconTemplate = &icon;

    bar->partsContainerTransform = content;
    bar->contentScrollRect = scroll;
    bar->tableViewController = grid;
    bar->colorPicker = picker;
    pointer = &Pinned(barObject, "Pointer", {0, 1}, {20, 0}, {200, 10}).AddComponent<PointerController>();
    bar->tabPointer = pointer;
    showButton = &canvas.CreateChild("ShowRGB");
    hideButton = &canvas.CreateChild("HideRGB");
    sliders = picker->RGBS;
    bar->showRGBButton = showButton;
    bar->hideRGBButton = hideButton;
    bar->RGBS = sliders;
}

void TabBarScene::MakeGrid(SceneObject& canvas) {
    // The viewport's pivot is its top-left corner, so the content at local (0, 0) shows from the top.
    SceneObject& view = Pinned(canvas, "Grid", {0, 0}, {0, 0}, {kWidth, kAreaTop});
    view.Layout().SetPivot({0, 1});
    view.AddComponent<UiImage>().SetColor({1, 1, 1, 0.01f});
    view.AddComponent<RectMask>();
    scroll = &view.AddComponent<ScrollView>();
    content = &view.CreateChild("Content");
    LayoutRect& layout = content->Layout();
    layout.SetAnchorMin({0, 1});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({0, 1});
    layout.SetSizeDelta({0, 0});
    scroll->SetContent(content);
    grid = &view.AddComponent<TableViewController>();
    grid->partsContainerTransform = content;
    grid->scrollView = scroll;
}

void TabBarScene::MakePicker(SceneObject& canvas, Layers& layers) {
    SceneObject& area = Pinned(canvas, "PickerArea", {0, 0}, {0, 0}, {kWidth, kAreaTop});
    picker = &ColorPicker::Build(area);
    picker->onColorChanged.AddListener([this, &layers](RgbaColor c) {
        heard.push_back(c);
        layers.changeColor(c);
    });
    // Right of the picker, top-aligned with it.
    colors = &Pinned(picker->Object(), "Colors", {1, 1}, {0, 0}, {200, 200});
    colors->Layout().SetPivot({0, 1});
    colors->Layout().SetAnchoredPosition({20, 0});

    SceneObject& swatch = Pinned(canvas, "Swatch", {0, 0}, {0, 0}, {100, 100});
    swatch.SetActive(false);
    swatch.AddComponent<UiImage>();
    swatch.AddComponent<UiButton>();
    Stretched(swatch, "Label").Object().AddComponent<UiText>();
    layers.colorPicker = &picker->Object();
    layers.colorsContainer = colors;
    layers.swatchTemplate = &swatch;
}

void TabBarScene::Frame() {
    input.BeginFrame();
    ui->DispatchInput(input);
    GetEngine().Step();
}

void TabBarScene::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void TabBarScene::Tap(Vec2 p) {
    input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, p));
    Frame();
    input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, p));
    Frame();
}

void TabBarScene::TapIcon(int index) {
    Tap({120 + 220 * static_cast<float>(index), kBarTop - 120});
}

void TabBarScene::TapTile(int n) {
    const float column = static_cast<float>(n % 5), row = static_cast<float>(n / 5);
    Tap({kGridPadding + column * kPitch + kTile / 2, kAreaTop - kGridPadding - row * kPitch - kTile / 2});
}

Tab& TabBarScene::TabAt(int index) const {
    return *bar->tabs.at(static_cast<size_t>(index));
}

TabIcon& TabBarScene::IconOf(int index) const {
    return *TabAt(index).tabIcon;
}

std::vector<std::string> TabBarScene::TabTitles() const {
    std::vector<std::string> titles;
    for (const auto& tab : bar->tabs) {
        titles.push_back(tab->GetTitle() + (tab->isPalette() ? " palette" : " grid"));
    }
    return titles;
}

TableCell* TabBarScene::CellShowing(int n) const {
    for (TableCell* cell : grid->Pool()) {
        if (cell->GetCurrentNumber() == n && cell->GetImage()->Enabled()) {
            return cell;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> TabBarScene::Swatches() const {
    std::vector<SceneObject*> swatches;
    for (size_t i = 0; i < colors->ChildCount(); ++i) {
        if (!colors->Child(i).IsDestroyed()) {
            swatches.push_back(&colors->Child(i));
        }
    }
    return swatches;
}
