#include "app/ShowcaseScene.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <string>

namespace {

// The theme's panel colours.
constexpr RgbaColor kBackground{0.93f, 0.94f, 0.96f, 1};
constexpr RgbaColor kHeader{0.20f, 0.42f, 0.80f, 1};
constexpr RgbaColor kTitle{1, 1, 1, 1};
constexpr RgbaColor kAvatar{0.98f, 0.86f, 0.72f, 1};
constexpr RgbaColor kTabs[ShowcaseScene::kTabCount] = {
    {0.95f, 0.45f, 0.40f, 1}, {0.40f, 0.75f, 0.45f, 1}, {0.95f, 0.75f, 0.30f, 1}, {0.55f, 0.45f, 0.85f, 1}};
constexpr RgbaColor kGrid{1, 1, 1, 1};

// Stretches the object over the part of its parent between the two anchors.
void Stretch(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 inset = {0, 0}) {
    LayoutRect& layout = object.Layout();
    layout.SetAnchorMin(anchorMin);
    layout.SetAnchorMax(anchorMax);
    layout.SetPivot({0.5f, 0.5f});
    layout.SetAnchoredPosition({0, 0});
    layout.SetSizeDelta(inset * -2);
}

SceneObject& Panel(SceneObject& parent, std::string name, RgbaColor color) {
    SceneObject& panel = parent.CreateChild(std::move(name));
    panel.AddComponent<UiImage>().SetColor(color);
    return panel;
}

} // namespace

SceneObject& ShowcaseScene::Build(Engine& engine, Vec2 screen) {
    SceneObject& root = engine.CreateObject("Showcase");
    root.AddComponent<UiImage>().SetColor(kBackground);
    SceneObject& header = Panel(root, "Header", kHeader);
    // The label object: a bar where the title text goes once text widgets exist.
    Panel(header, "Title", kTitle);
    Panel(root, "Avatar", kAvatar);
    SceneObject& tabs = root.CreateChild("Tabs");
    for (int i = 0; i < kTabCount; ++i) {
        Panel(tabs, "Tab" + std::to_string(i), kTabs[i]);
    }
    Panel(root, "Grid", kGrid);
    Layout(root, screen);
    return root;
}

void ShowcaseScene::Layout(SceneObject& root, Vec2 screen) {
    root.Layout().SetRootSize(screen);
    Stretch(root, {0, 0}, {1, 1});
    const bool upright = screen.y >= screen.x;
    const float side = std::min(screen.x, screen.y);
    const float header = 0.06f * std::max(screen.x, screen.y);
    // The square: the top of an upright screen below the header, the right of a lying one.
    const Vec2 squareMin = upright ? Vec2{0, 1 - (side + header) / screen.y} : Vec2{1 - side / screen.x, 0};
    const Vec2 squareMax = upright ? Vec2{1, 1 - header / screen.y} : Vec2{1, 1 - header / screen.y};
    const float restRight = upright ? 1 : squareMin.x;
    const float restTop = upright ? squareMin.y : 1 - header / screen.y;
    const float tabsBottom = restTop - 0.08f;

    Stretch(*root.Find("Header"), {0, 1 - header / screen.y}, {1, 1});
    Stretch(*root.Find("Header/Title"), {0.25f, 0.3f}, {0.75f, 0.7f});
    Stretch(*root.Find("Avatar"), squareMin, squareMax, {0.05f * side, 0.05f * side});
    SceneObject& tabs = *root.Find("Tabs");
    Stretch(tabs, {0, tabsBottom}, {restRight, restTop});
    for (int i = 0; i < kTabCount; ++i) {
        const float width = 1.0f / kTabCount;
        Stretch(tabs.Child(size_t(i)), {width * float(i), 0}, {width * float(i + 1), 1}, {4, 4});
    }
    Stretch(*root.Find("Grid"), {0, 0}, {restRight, tabsBottom}, {8, 8});
}
