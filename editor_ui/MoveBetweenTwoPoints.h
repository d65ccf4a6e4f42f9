#pragma once
// MoveBetweenTwoPoints: moves its object back and forth in a straight line between two world points.
// Each time it is enabled the first leg, from Point1 to Point2, lasts a random fraction of a full leg,
// so several such objects started together drift apart; every later leg lasts moveTime.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class MoveBetweenTwoPoints : public Component {
  public:
    // Scene values: world positions (they trade places at the end of every leg) and seconds per leg.
    Vec3 Point1;
    Vec3 Point2;
    float moveTime = 1;

    // Frame-clock times of the current leg's start and end.
    float startTime = 0;
    float targetTime = 0;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void SetWorldPosition(Vec3 position);
};
