#pragma once
// UiBuilder: the few calls that assembling an interface in code repeats: children placed by their
// edges inside the parent (canvas units, y up), rounded panels, pictures and labels. Scenes built in
// code read as a list of what is where.

#include "platform/base/Geometry.h"
#include "platform/base/RgbaColor.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

class SceneObject;
class Sprite;
class UiImage;
class UiText;

class UiBuilder {
  public:
    // A colour from 0xRRGGBB.
    static constexpr RgbaColor Hex(std::uint32_t rgb, float alpha = 1) {
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha};
    }

    // Places the object between two anchor points of its parent (0..1), moved by the offsets of its
    // lower-left and upper-right corners.
    static void Span(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {},
                     Vec2 offsetMax = {});
    // Over the whole parent, `inset` in from every edge.
    static void Fill(SceneObject& object, float inset = 0);
    // A rectangle measured from the parent's top-left corner: x right, y down to its top edge.
    static void FromTopLeft(SceneObject& object, float x, float y, float width, float height);
    // A band across the parent, `top` below its top edge, with margins at the sides.
    static void TopBand(SceneObject& object, float top, float height, float left = 0, float right = 0);
    // The same from the parent's lower edge: `bottom` above it.
    static void BottomBand(SceneObject& object, float bottom, float height, float left = 0, float right = 0);

    // Lays out everything inside the object as in a mirror, for a right-to-left language: each child,
    // and theirs, on the other side of its parent, left-aligned text right-aligned and the other way
    // round. The object's own place, pictures (never flipped) and centred text stay.
    static void MirrorInside(SceneObject& object);

    // A fill of the colour with rounded corners.
    static UiImage& Panel(SceneObject& object, RgbaColor color, float cornerRadius = 0);
    // A picture fitted into the rectangle with its aspect kept; a clear image without a sprite.
    static UiImage& Picture(SceneObject& object, std::shared_ptr<Sprite> sprite);
    // A one-line label (shrunk to fit when longer than its rectangle).
    static UiText& Label(SceneObject& object, std::string text, float fontSize, RgbaColor color,
                         HAlign align = HAlign::Left, bool bold = false);
};
