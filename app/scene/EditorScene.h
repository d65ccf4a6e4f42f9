#pragma once
// EditorScene: the avatar editor, assembled in code by the sections in app/scene/. One canvas
// (1080 × 1920 reference, 1080 units across the short side) holds the avatar's square at the top
// of an upright screen or the right of a lying one (the left in a right-to-left language; smaller on
// square and tablet shapes) with the editing buttons around it, the tab view that the avatar
// controller stretches over the rest (tab bar, part grid, palette), the export overlay, the menu and
// unlock panels, and the theme, label and advertising components.
//
//   Editor/Square/Avatar                 the avatar (Layers); a layer's parts under Avatar/<title>/
//   Editor/Square/Tools/{Menu,Share,Export}
//   Editor/Square/Actions/{randombutton,clearlayerbutton,clearbutton}   captions from the text table
//   Editor/TabView/Tabs/Icons/Icon <title>                               one icon per tab
//   Editor/TabView/Grid/Content/Icon                                     the pooled tiles
//   Editor/TabView/Palette/Group/ColorPicker/Colors                      the picker and its swatches
//   Editor/Exporter/Card/{Loading,Track/ProgressBar,Percent}
//   Editor/MenuPanel/Card/Close
//   Editor/Unlock/{UnlockButton,UnlockPanel/Card/{Text,unlockfail,unlockall,Close}}   the unlock offer
//   Editor/MiniGame/Board/{Timer,Close,Field/Card <k>/Image}             the memory game
//   Editor/UnlockNotice/Card/{unlocksuccess,okbutton}                    after an earned unlock
//   Ads                                                                  the ad controller

#include "platform/base/RgbaColor.h"

class Engine;
class SceneObject;
struct SceneAssembly;

class EditorScene {
  public:
    // The frame's clear colour: the theme's background.
    static constexpr RgbaColor kBackground{0xFB / 255.0f, 0xEE / 255.0f, 0xF0 / 255.0f, 1};
    // The avatar's square: the canvas's short side, in canvas units.
    static constexpr float kSquare = 1080;
    // The tab bar's height and its icons' side.
    static constexpr float kBarHeight = 260;
    // The smallest grid tile the layout leaves on any screen shape: the square shrinks to keep it.
    static constexpr float kMinTileSide = 150;
    // Below a square beside the tab view: a margin, the unlock offer, a gap, a row of the smallest
    // editing buttons and a margin (the corner buttons above it need less).
    static constexpr float kSquareControlsDepth = 28 + 104 + 20 + 64 + 28;

    // Builds the editor under the engine's root, before the first frame (the catalogue loads then).
    static SceneObject& Build(Engine& engine);

  private:
    // In a right-to-left language: the cards, panels and buttons laid out as in a mirror (the avatar,
    // the colour picker and the pictures stay as drawn; the tab bar, the grids and the square's band
    // mirror themselves as they lay out).
    static void MirrorForRightToLeft(SceneAssembly& a);
    // Puts the overlays into the one order on screen (app/scene/ScreenStack.h).
    static void StackLayers(SceneAssembly& a);
};
