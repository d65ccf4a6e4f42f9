#pragma once
// TabBarScene: the avatar test scene with the editor's interface on a 1800 × 1920 canvas (one unit a
// pixel, wide enough for the eight icons of the test avatar), driven through the real input path.
// From the top down: the tab bar's icons (a 240 high strip whose top is at y = 1080), then the
// 1080 wide working area below it, where the part grid's scroll view and the colour picker (with its
// swatch container) share the same rectangle.
//
//   icon k        x 20 + 220 k .. 220 + 220 k, y 860 .. 1060 (screen pixels, y up)
//   grid tile n   5 per row: tiles 168 wide at a pitch of 208, the first row's top 40 below y = 840
//
// The picker is the real widget; its colour-changed notification reaches Layers::changeColor, as the
// app's scene connects it, and every colour it reports is kept in `heard`. The swatch container is a
// child of the picker's object, to the right of the picker, so it shows and hides with it.

#include "avatar/tests/support/AvatarScene.h"
#include "editor_ui/PointerController.h"
#include "editor_ui/TabViewController.h"
#include "editor_ui/TableViewController.h"

#include "platform/input/Input.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/picker/ColorPicker.h"

#include <memory>
#include <string>
#include <vector>

class Tab;
class TabIcon;
class TableCell;

class TabBarScene {
  public:
    static constexpr float kScreenWidth = 1800;
    static constexpr float kWidth = 1080;
    static constexpr float kHeight = 1920;
    static constexpr float kBarTop = 1080;
    static constexpr float kAreaTop = 840;

    TabBarScene();
    ~TabBarScene();
    TabBarScene(const TabBarScene&) = delete;
    TabBarScene& operator=(const TabBarScene&) = delete;

    // Builds the scene and runs the first frame (the catalogue load and the editor start-up).
    void Start();
    // One frame through the real path: input, dispatch, engine step.
    void Frame();
    void Frames(int count);
    // Press, a frame, release, a frame.
    void Tap(Vec2 screenPixel);
    // Taps icon `index` of the bar, or the tile at list position n of the grid (unscrolled).
    void TapIcon(int index);
    void TapTile(int n);

    Layers& GetLayers() { return avatar.GetLayers(); }
    Engine& GetEngine() { return avatar.GetEngine(); }
    Tab& TabAt(int index) const;
    TabIcon& IconOf(int index) const;
    std::vector<std::string> TabTitles() const;
    // The pooled cell showing list index n with its picture, or null.
    TableCell* CellShowing(int n) const;
    // The swatches: children of the swatch container that are not being destroyed.
    std::vector<SceneObject*> Swatches() const;

    AvatarScene avatar;
    Input input;
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<UiSystem> ui;

    TabViewController* bar = nullptr;
    TableViewController* grid = nullptr;
    ScrollView* scroll = nullptr;
    SceneObject* content = nullptr;
    ColorPicker* picker = nullptr;
    std::vector<RgbaColor> heard;
    SceneObject* colors = nullptr;
    PointerController* pointer = nullptr;
    SceneObject* showButton = nullptr;
    SceneObject* hideButton = nullptr;
    std::vector<SceneObject*> sliders;

  private:
    void Build(Layers& layers);
    void MakeBar(SceneObject& canvas);
    void MakeGrid(SceneObject& canvas);
    void MakePicker(SceneObject& canvas, Layers& layers);
};
