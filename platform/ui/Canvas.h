#pragma once
// Canvas: the root of an interface on a top-level object. It scales its reference resolution to the
// screen and lays its object out to fill the screen: the root's size is the screen size divided by the
// scale factor (canvas units) and its local scale is the scale factor, so the world rectangle of every
// descendant is in screen pixels. The front end hands it the screen through UiSystem::SetScreen.
//
// The scale matches the screen's shorter side to the reference's shorter side by default: an upright
// phone keeps the reference width (1080 units) and a lying one the same height, so the layout keeps its
// proportions through a rotation whatever the screen's aspect. WidthOrHeight blends the two axes in
// log space instead (match 0: width, 1: height, 0.5: the geometric mean), as scaling toolkits offer.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <vector>

enum class CanvasMatch { ShorterSide, WidthOrHeight };

class Canvas : public ComponentOf<Canvas> {
  public:
    Vec2 referenceResolution() const { return referenceResolutionValue; }
    void SetReferenceResolution(Vec2 size);
    CanvasMatch matchMode() const { return matchModeValue; }
    float matchWidthOrHeight() const { return matchValue; }
    void SetMatch(CanvasMatch mode, float widthOrHeight = 0.5f);
    // Sprite pixels per canvas unit at a sprite's own 100 pixels per unit.
    float referencePixelsPerUnit() const { return referencePixelsPerUnitValue; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnitValue = value; }
    // Canvases draw in this order (lower first), then in the order of their objects; taps go to the
    // topmost.
    int sortingOrder() const { return sortingOrderValue; }
    void SetSortingOrder(int order) { sortingOrderValue = order; }

    // Screen pixels per canvas unit (1 until a screen is set).
    float scaleFactor() const { return scaleFactorValue; }
    int screenWidth() const { return screenWidthValue; }
    int screenHeight() const { return screenHeightValue; }
    float dpi() const { return dpiValue; }
    // Rescales and lays out the canvas for a screen of this size in pixels.
    void SetScreen(int width, int height, float dpi);

    // The scale factor for a screen and a reference resolution (both positive; else 1).
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, CanvasMatch mode, float widthOrHeight);
    // The top-level objects in drawing order: by their canvas's sorting order, then in hierarchy order.
    static void DrawOrder(const SceneObject& sceneRoot, std::vector<SceneObject*>& out);

  protected:
    // Takes the engine's screen, when it has one, unless the front end has set one already.
    void Awake() override;

  private:
    void Apply();

    Vec2 referenceResolutionValue{1080, 1920};
    CanvasMatch matchModeValue = CanvasMatch::ShorterSide;
    float matchValue = 0.5f;
    float referencePixelsPerUnitValue = 100;
    int sortingOrderValue = 0;
    float scaleFactorValue = 1;
    int screenWidthValue = 0;
    int screenHeightValue = 0;
    float dpiValue = 0;
};
