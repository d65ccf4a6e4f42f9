#pragma once
// StandIn: while its own object shows, another object of the same card stays hidden, so that two
// parts that appear at different times share one place (the unlock panel's note of a failed attempt
// takes the place of its picture).

#include "platform/scene/Component.h"

class SceneObject;

class StandIn : public Component {
  public:
    // Scene reference: the object hidden while this one shows.
    SceneObject* replaced = nullptr;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
