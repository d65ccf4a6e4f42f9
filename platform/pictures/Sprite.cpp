/*
 * Makes sprites that are checked before they exist and works out their display size. Both Create
 * overloads end in the longer one, which tests its arguments before allocating, so a refused call
 * gives a log line and a null pointer.
 */
#include "platform/pictures/Sprite.h"

#include "platform/base/Log.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) {
        Log::Error("Sprite " + name + ": no texture");
        return nullptr;
    }
    bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                  rect.xMax() <= static_cast<float>(texture->width()) &&
                  rect.yMax() <= static_cast<float>(texture->height());
    // Written as a negation so that NaN is refused too, which `<= 0` would let through; NativeSize
    // divides by this value.
    if (!inside || !(pixelsPerUnit > 0)) {
        Log::Error("Sprite " + name + ": rectangle outside texture " + texture->name() +
                   " or pixels per unit not positive");
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->textureValue = std::move(texture);
    sprite->rectValue = rect;
    sprite->pivotValue = pivot;
    sprite->pixelsPerUnitValue = pixelsPerUnit;
    sprite->nameValue = std::move(name);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) {
        return Create(nullptr, {});
    }
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Copied before the call below, which moves the texture pointer away.
    std::string name = texture->name();
    return Create(std::move(texture), whole, {0.5f, 0.5f}, kDefaultPixelsPerUnit, std::move(name));
}

Vec2 Sprite::NativeSize() const {
    // At 200 pixels per unit the scale is 0.5, so 64 pixels show as 32.
    float scale = kDefaultPixelsPerUnit / pixelsPerUnitValue;
    return {rectValue.width * scale, rectValue.height * scale};
}
