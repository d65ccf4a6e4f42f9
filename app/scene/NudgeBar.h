#pragma once
// NudgeBar: shows the nudge buttons only while the current tab is a layer whose part can move (not
// the background, not a palette).

#include "platform/scene/Component.h"

class Layers;
class SceneObject;
class TabViewController;

class NudgeBar : public Component {
  public:
    Layers* layers = nullptr;
    TabViewController* bar = nullptr;
    SceneObject* buttons = nullptr;

  protected:
    void LateUpdate() override;
};
