#pragma once
// Graphic: what every drawn widget shares: a tint colour, a state tint that widgets such as buttons fade
// (the drawn colour is color × stateTint, so a themed colour and a pressed look combine), and whether it
// takes taps (is a target for pointer hits). Images and labels derive from it; the SceneRenderer calls
// Draw in hierarchy order, so later siblings cover earlier ones. A parent's tint does not reach its
// children.

#include "platform/base/Geometry.h"
#include "platform/base/RgbaColor.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

class Texture;
struct UiDrawContext;

class Graphic : public Component {
  public:
    RgbaColor color() const { return colorValue; }
    void SetColor(RgbaColor c) { colorValue = c; }
    // The multiplier a widget drives (a button's state colours); white unless one does.
    RgbaColor stateTint() const { return stateTintValue; }
    void SetStateTint(RgbaColor c) { stateTintValue = c; }
    // color × stateTint: what the renderer draws with.
    RgbaColor DrawnColor() const;
    bool raycastTarget() const { return raycastTargetValue; }
    void SetRaycastTarget(bool value) { raycastTargetValue = value; }

    // The object's rectangle in screen pixels (its world rectangle under a canvas).
    Rect ScreenRect() const;
    // Whether Draw would draw inside this clip: its rectangle is not empty, meets the clip, and its
    // colour is not clear.
    bool IsShownIn(const Rect& clip) const;
    // Draws the graphic unless its rectangle is empty or outside the clip, or its colour is clear;
    // returns whether it was drawn.
    bool Draw(UiDrawContext& context);
    // The picture a draw would have to decode first (an image's lazily loaded texture), if any.
    virtual const Texture* PictureAwaitingDecode() const { return nullptr; }

  protected:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    // Draws into `screenRect` with the drawn colour; only called for a visible graphic.
    virtual void OnDraw(UiDrawContext& context, const Rect& screenRect, DrawColor color) = 0;

  private:
    static bool IsShownIn(const Rect& rect, const Rect& clip, RgbaColor drawn);

    RgbaColor colorValue = RgbaColor::white;
    RgbaColor stateTintValue = RgbaColor::white;
    bool raycastTargetValue = true;
};
