#pragma once
// Sprite: a rectangle of a shared texture with a pivot and a pixels-per-unit scale, as images show
// it. Sprites are immutable once made; the resource store hands out the same sprite to every loader.

#include "platform/base/Geometry.h"
#include "platform/pictures/Texture.h"

#include <memory>
#include <string>

class Sprite {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    // `rect` in texture pixels (lower-left origin) must lie inside the texture, the pivot is
    // normalised to the rectangle, and pixelsPerUnit must be positive. Anything else (or no texture)
    // logs an error and gives none.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});
    // The whole texture, pivot at the centre, 100 pixels per unit, named after the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return textureValue; }
    Rect rect() const { return rectValue; }
    Vec2 pivot() const { return pivotValue; }
    float pixelsPerUnit() const { return pixelsPerUnitValue; }
    const std::string& name() const { return nameValue; }

    // The size an image takes at its native size: the rectangle in pixels at the reference 100
    // pixels per unit, so a sprite of 50 pixels per unit shows twice as large.
    Vec2 NativeSize() const;

  private:
    Sprite() = default;

    std::shared_ptr<Texture> textureValue;
    Rect rectValue;
    Vec2 pivotValue;
    float pixelsPerUnitValue = kDefaultPixelsPerUnit;
    std::string nameValue;
};
