/*
 * Places interface objects by anchors and offsets and dresses them with images or text. The
 * rectangle helpers all end in Span, which hands the numbers to the object's layout. The picture
 * and label helpers add a component and return a reference to it, so that callers can adjust what
 * was set here.
 */
#include "app/scene/UiBuilder.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

// Labels shrink this far below their size before they cut what does not fit.
constexpr float kSmallestFit = 0.5f;

} // namespace

void UiBuilder::Span(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    object.Layout().SetSpan(anchorMin, anchorMax, offsetMin, offsetMax);
}

void UiBuilder::Fill(SceneObject& object, float inset) {
    Span(object, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
}

void UiBuilder::FromTopLeft(SceneObject& object, float x, float y, float width, float height) {
    // Offsets count upwards, so the downward y is negated: x 10, y 20, width 100, height 50 gives
    // corners (10, -70) and (110, -20).
    Span(object, {0, 1}, {0, 1}, {x, -y - height}, {x + width, -y});
}

void UiBuilder::TopBand(SceneObject& object, float top, float height, float left, float right) {
    Span(object, {0, 1}, {1, 1}, {left, -top - height}, {-right, -top});
}

void UiBuilder::BottomBand(SceneObject& object, float bottom, float height, float left, float right) {
    Span(object, {0, 0}, {1, 0}, {left, bottom}, {-right, bottom + height});
}

void UiBuilder::MirrorInside(SceneObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        child.Layout().MirrorHorizontally();
        if (UiText* text = child.GetComponent<UiText>()) {
            const HAlign align = text->hAlign();
            if (align == HAlign::Left || align == HAlign::Right) {
                text->SetAlignment(align == HAlign::Left ? HAlign::Right : HAlign::Left, text->vAlign());
            }
        }
        // Mirroring swaps sides, so running it twice over the same tree undoes it.
        MirrorInside(child);
    }
}

UiImage& UiBuilder::Panel(SceneObject& object, RgbaColor color, float cornerRadius) {
    UiImage& image = object.AddComponent<UiImage>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

UiImage& UiBuilder::Picture(SceneObject& object, std::shared_ptr<Sprite> sprite) {
    UiImage& image = object.AddComponent<UiImage>();
    // The sprite is tested before the next line moves it away; afterwards the pointer would be
    // null and every picture clear.
    image.SetColor(sprite ? RgbaColor::white : RgbaColor::clear);
    image.SetSprite(std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

UiText& UiBuilder::Label(SceneObject& object, std::string text, float fontSize, RgbaColor color, HAlign align,
                         bool bold) {
    UiText& label = object.AddComponent<UiText>();
    label.SetText(std::move(text));
    label.SetColor(color);
    label.SetAlignment(align, VAlign::Middle);
    label.SetBold(bold);
    label.SetWrap(false);
    // A size of 40 may shrink to 20 and never grows past 40.
    label.SetBestFit(true, fontSize * kSmallestFit, fontSize);
    label.SetFontSize(fontSize);
    return label;
}
