#pragma once
// Graphic: what every drawn widget shares: a tint colour and whether it takes taps (is a target
// for pointer hits). Images and labels derive from it; the renderer draws graphics in hierarchy
// order, so later siblings cover earlier ones.

#include "platform/Component.h"
#include "platform/RgbaColor.h"

class Graphic : public Component {
  public:
    RgbaColor color() const { return colorValue; }
    void SetColor(RgbaColor c) { colorValue = c; }
    bool raycastTarget() const { return raycastTargetValue; }
    void SetRaycastTarget(bool value) { raycastTargetValue = value; }

  protected:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

  private:
    RgbaColor colorValue = RgbaColor::white;
    bool raycastTargetValue = true;
};
