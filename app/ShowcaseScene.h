#pragma once
// ShowcaseScene: the scene the app shows until the editor is assembled: a screen-sized root with a
// header and its title, the avatar square, a row of tabs and the grid area, as coloured panels.
// It follows the editor's split: on an upright screen the square sits at the top with the tabs
// and grid below it, on a lying screen the square sits at the right.

#include "platform/Geometry.h"

class Engine;
class SceneObject;

class ShowcaseScene {
  public:
    static constexpr int kTabCount = 4;

    // Builds the scene under the engine's root for a screen of this size in pixels.
    static SceneObject& Build(Engine& engine, Vec2 screen);
    // Lays the scene out again for a new screen size.
    static void Layout(SceneObject& root, Vec2 screen);
};
