#pragma once
// UiImage: shows a sprite stretched over its object's layout rectangle (or fitted inside it with
// the aspect kept), multiplied by its tint colour. Without a sprite it fills the rectangle with the
// tint. A disabled image is not drawn and takes no taps.

#include "platform/Sprite.h"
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
    void SetPreserveAspect(bool value) { preserveAspectValue = value; }

    // Sizes the layout rectangle to the sprite's native pixel size (sizeDelta; anchors are kept, so
    // this is exact for point anchors). Nothing happens without a sprite.
    void SetNativeSize();

  private:
    std::shared_ptr<Sprite> spriteValue;
    bool preserveAspectValue = false;
};
