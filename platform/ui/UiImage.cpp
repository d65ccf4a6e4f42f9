#include "platform/ui/UiImage.h"

#include "platform/pictures/Texture.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiTextureCache.h"

#include <algorithm>
#include <cmath>

namespace {

float SmallerScale(const LayoutRect& layout) {
    const Vec2 scale = layout.WorldScale();
    return std::min(std::fabs(scale.x), std::fabs(scale.y));
}

} // namespace

void UiImage::SetNativeSize() {
    if (!spriteValue) {
        return;
    }
    LayoutRect& layout = Object().Layout();
    Vec2 native = spriteValue->NativeSize();
    // Point anchors: the size is the size delta. Stretched anchors keep their share of the parent.
    Vec2 parentShare = layout.Size() - layout.sizeDelta();
    layout.SetSizeDelta(native - parentShare);
}

Rect UiImage::FitAspect(const Rect& rect, Vec2 spriteSize, Vec2 pivot) {
    if (!(spriteSize.x > 0) || !(spriteSize.y > 0) || !(rect.width > 0) || !(rect.height > 0)) {
        return rect;
    }
    const float spriteRatio = spriteSize.x / spriteSize.y;
    Rect fitted = rect;
    if (spriteRatio > rect.width / rect.height) {
        fitted.height = rect.width / spriteRatio;
        fitted.y += (rect.height - fitted.height) * pivot.y;
    } else {
        fitted.width = rect.height * spriteRatio;
        fitted.x += (rect.width - fitted.width) * pivot.x;
    }
    return fitted;
}

bool UiImage::HasBorder() const {
    return borderValue.left > 0 || borderValue.bottom > 0 || borderValue.right > 0 || borderValue.top > 0;
}

const Texture* UiImage::PictureAwaitingDecode() const {
    const Texture* texture = spriteValue ? spriteValue->texture().get() : nullptr;
    return texture && !texture->IsDecoded() ? texture : nullptr;
}

void UiImage::OnDraw(UiDrawContext& context, const Rect& screenRect, DrawColor color) {
    if (!spriteValue) {
        DrawFill(context, screenRect, color);
        return;
    }
    const TextureHandle texture = context.textures.Upload(spriteValue->texture());
    if (!texture.Valid()) {
        return;
    }
    const Rect source = spriteValue->rect();
    if (HasBorder()) {
        const float borderScale =
            SmallerScale(Object().Layout()) * Sprite::kDefaultPixelsPerUnit / spriteValue->pixelsPerUnit();
        context.device.DrawNineSlice(texture, source, borderValue, screenRect, borderScale, color);
        return;
    }
    const Rect target = preserveAspectValue
                            ? FitAspect(screenRect, {source.width, source.height}, Object().Layout().pivot())
                            : screenRect;
    context.device.DrawImage(texture, source, target, color);
}

void UiImage::DrawFill(UiDrawContext& context, const Rect& screenRect, DrawColor color) const {
    if (cornerRadiusValue > 0) {
        context.device.FillRoundedRect(screenRect, cornerRadiusValue * SmallerScale(Object().Layout()),
                                       color);
    } else {
        context.device.FillRect(screenRect, color);
    }
}
