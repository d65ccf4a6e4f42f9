#pragma once
// PointerController: slides the tab bar's pointer along the icons. A move runs linearly at 22 tab
// steps per second and the pointer then stays at its target.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class LayoutRect;

class PointerController : public ComponentOf<PointerController> {
  public:
    // Tab steps travelled per second.
    static constexpr float kStepsPerSecond = 22;

    // The pointer's own rectangle, taken at creation.
    LayoutRect* cashTransform = nullptr;
    // Anchored positions at the start and at the end of the move (z = 0).
    Vec3 oldPosition;
    Vec3 newPosition;
    // Seconds since the move started; -1 while idle.
    float t = -1;
    // Reciprocal of the move's duration in seconds.
    float c = 0;

    // Starts a move to the anchored x `x`, `cc` (> 0) tab steps away; y stays.
    void MoveTo(float x, float cc);
    bool IsMoving() const { return t >= 0; }

  protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;
};
