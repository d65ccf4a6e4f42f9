#pragma once
// Rotator: a frame-by-frame picture animation on its object's own image (a loading indicator). `fps`
// is the time per frame in seconds, not a rate. At most one frame step happens per engine frame, and
// the first step shows frame 1: frame 0 first shows after a full cycle.

#include "platform/pictures/Sprite.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

class UiImage;

class Rotator : public Component {
  public:
    // Scene values.
    std::vector<std::shared_ptr<Sprite>> cadrs;
    float fps = 0.08f;

    int32_t i = 0;
    float timer = 0;

  protected:
    void Awake() override;
    void Update() override;

  private:
    UiImage* image = nullptr;
};
