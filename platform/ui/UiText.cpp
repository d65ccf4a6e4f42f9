#include "platform/ui/UiText.h"

#include "platform/render/PixelSource.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextBitmap.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiTextureCache.h"

#include <algorithm>
#include <cmath>

namespace {

int PixelsAt(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

} // namespace

UiText::UiText(const UiText& other) = default;

void UiText::SetText(std::string text) {
    Update(textValue, std::move(text));
}

void UiText::SetFontSize(float size) {
    Update(fontSizeValue, size);
}

void UiText::SetBold(bool value) {
    Update(boldValue, value);
}

void UiText::SetAlignment(HAlign horizontal, VAlign vertical) {
    Update(hAlignValue, horizontal);
    Update(vAlignValue, vertical);
}

void UiText::SetWrap(bool value) {
    Update(wrapValue, value);
}

void UiText::SetBestFit(bool value, float minSize, float maxSize) {
    Update(bestFitValue, value);
    Update(bestFitMinValue, minSize);
    Update(bestFitMaxValue, maxSize);
}

void UiText::SetLineSpacing(float value) {
    Update(lineSpacingValue, value);
}

void UiText::SetDirection(TextDirection value) {
    Update(directionValue, value);
}

void UiText::SetLanguage(std::string tag) {
    Update(languageValue, std::move(tag));
}

TextStyle UiText::StyleAt(float scale) const {
    TextStyle style;
    style.pixelSize = PixelsAt(bestFitValue ? bestFitMaxValue : fontSizeValue, scale);
    style.weight = boldValue ? FontWeight::Bold : FontWeight::Regular;
    style.direction = directionValue;
    style.hAlign = hAlignValue;
    style.vAlign = vAlignValue;
    style.wrap = wrapValue;
    style.lineSpacing = lineSpacingValue;
    style.language = languageValue;
    return style;
}

void UiText::OnDraw(UiDrawContext& context, const Rect& screenRect, DrawColor color) {
    if (textValue.empty() || !(fontSizeValue > 0)) {
        return;
    }
    // Whole pixels from the rectangle's top-left corner, so each glyph pixel lands on a screen pixel.
    const int left = static_cast<int>(std::lround(screenRect.x));
    const int top = static_cast<int>(std::lround(screenRect.yMax()));
    const int width = static_cast<int>(std::lround(screenRect.xMax())) - left;
    const int height = top - static_cast<int>(std::lround(screenRect.y));
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        return;
    }
    const float scale = std::fabs(Object().Layout().WorldScale().y);
    Render(context, width, height, scale);
    const TextBitmap& bitmap = *rendered.bitmap;
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return;
    }
    PixelSource source{0, rendered.version,    bitmap.width, bitmap.height,
                       1, bitmap.alpha.data(), bitmap.width, false};
    const TextureHandle texture = context.textures.Upload(rendered.bitmap, source);
    const Rect target{float(left), float(top - bitmap.height), float(bitmap.width), float(bitmap.height)};
    context.device.DrawImage(texture, texture.Bounds(), target, color, Filter::Nearest);
}

void UiText::Render(UiDrawContext& context, int width, int height, float scale) {
    if (rendered.bitmap && rendered.settings == settingsVersion && rendered.scale == scale &&
        rendered.width == width && rendered.height == height) {
        return;
    }
    const TextStyle style = StyleAt(scale);
    const TextBox box{float(width), float(height)};
    rendered.layout =
        bestFitValue ? context.shaper.LayoutToFit(textValue, style, box, PixelsAt(bestFitMinValue, scale))
                     : context.shaper.Layout(textValue, style, box);
    if (!rendered.bitmap) {
        rendered.bitmap = std::make_shared<TextBitmap>();
    }
    context.rasterizer.RenderInto(*rendered.layout, *rendered.bitmap);
    ++rendered.version;
    rendered.settings = settingsVersion;
    rendered.scale = scale;
    rendered.width = width;
    rendered.height = height;
    ++rendered.renderCount;
}
