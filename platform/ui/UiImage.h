#pragma once
// UiImage: shows a sprite stretched over its object's layout rectangle (or fitted inside it with the
// aspect kept), multiplied by its tint colour. Without a sprite it fills the rectangle with the tint,
// with rounded corners when it has a corner radius. A sprite with a border draws nine-sliced: the
// corners keep their size while the edges and the middle stretch. A disabled image is not drawn and
// takes no taps.

#include "platform/pictures/Sprite.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Graphic.h"

#include <memory>

class UiImage : public Graphic {
  public:
    UiImage() = default;
    UiImage(const UiImage& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UiImage>(*this); }

    const std::shared_ptr<Sprite>& sprite() const { return spriteValue; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { spriteValue = std::move(sprite); }
    bool preserveAspect() const { return preserveAspectValue; }
    // Fits the sprite inside the rectangle with its aspect kept, placed by the rectangle's pivot.
    void SetPreserveAspect(bool value) { preserveAspectValue = value; }
    // Radius of the corners of a sprite-less fill, in the object's units (canvas units); 0 is square.
    float cornerRadius() const { return cornerRadiusValue; }
    void SetCornerRadius(float radius) { cornerRadiusValue = radius; }
    // Nine-slice borders in sprite pixels; all zero draws the sprite whole. The borders show at the
    // sprite's native size (100 pixels per unit is one canvas unit a pixel) times the world scale.
    Insets border() const { return borderValue; }
    void SetBorder(Insets border) { borderValue = border; }

    // Sizes the layout rectangle to the sprite's native pixel size (sizeDelta; anchors are kept, so
    // this is exact for point anchors). Nothing happens without a sprite.
    void SetNativeSize();

    // The part of `rect` a sprite of `spriteSize` covers with its aspect kept; the free space is split
    // by the pivot (0.5 centres it).
    static Rect FitAspect(const Rect& rect, Vec2 spriteSize, Vec2 pivot);

    const Texture* PictureAwaitingDecode() const override;

  protected:
    void OnDraw(UiDrawContext& context, const Rect& screenRect, DrawColor color) override;

  private:
    bool HasBorder() const;
    void DrawFill(UiDrawContext& context, const Rect& screenRect, DrawColor color) const;

    std::shared_ptr<Sprite> spriteValue;
    bool preserveAspectValue = false;
    float cornerRadiusValue = 0;
    Insets borderValue;
};
