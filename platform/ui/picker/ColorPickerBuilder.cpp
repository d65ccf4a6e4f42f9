#include "platform/ui/picker/ColorPickerBuilder.h"

#include "platform/pictures/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPicker.h"
#include "platform/ui/picker/PickerDragArea.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kChannelNames[3] = {"Red", "Green", "Blue"};
constexpr const char* kChannelLetters[3] = {"R", "G", "B"};
constexpr float kOutlineWidth = 2;

// A child at `rect`, measured from the parent's top-left corner (x right, y down).
SceneObject& Place(SceneObject& parent, std::string name, Rect rect) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.Layout().SetBoxFromTopLeft(rect);
    return object;
}

// A child covering the parent but `inset` on every side.
SceneObject& Inset(SceneObject& parent, std::string name, float inset) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.Layout().SetStretchedInset(inset);
    return object;
}

UiImage& Disc(SceneObject& object, float diameter, RgbaColor color) {
    UiImage& image = object.AddComponent<UiImage>();
    image.SetColor(color);
    image.SetCornerRadius(diameter / 2);
    image.SetRaycastTarget(false); // presses go to the area under the handle
    return image;
}

// A round handle: a faint outline, a ring, and the colour in the middle.
UiImage& MakeHandle(SceneObject& area, float size, const ColorPickerStyle& style, PickerTrack& track) {
    SceneObject& handle = area.CreateChild("Handle");
    handle.Layout().SetSizeDelta({size, size});
    Disc(handle, size, style.outlineColor);
    SceneObject& ring = Inset(handle, "Ring", kOutlineWidth);
    Disc(ring, size - 2 * kOutlineWidth, style.ringColor);
    SceneObject& fill = Inset(ring, "Fill", style.ringWidth);
    track.handle = &handle;
    return Disc(fill, size - 2 * (kOutlineWidth + style.ringWidth), RgbaColor::white);
}

// Makes `object` a drag area showing a generated picture `pictureHeight` high across its middle
// (0: all of it), with a handle on top.
PickerTrack MakeTrack(SceneObject& object, int textureWidth, int textureHeight, float pictureHeight,
                      float handleSize, const ColorPickerStyle& style) {
    PickerTrack track;
    track.root = &object;
    object.AddComponent<UiImage>().SetColor(RgbaColor::clear); // takes presses over the whole area
    track.area = &object.AddComponent<PickerDragArea>();
    SceneObject& pictureObject = Inset(object, "Picture", 0);
    if (pictureHeight > 0) {
        pictureObject.Layout().SetAnchorMin({0, 0.5f});
        pictureObject.Layout().SetAnchorMax({1, 0.5f});
        pictureObject.Layout().SetSizeDelta({0, pictureHeight});
    }
    track.texture = std::make_shared<Texture>(textureWidth, textureHeight, TextureFormat::RGBA32,
                                              "ColorPicker " + object.Name());
    track.picture = &pictureObject.AddComponent<UiImage>();
    track.picture->SetSprite(Sprite::Create(track.texture));
    track.picture->SetRaycastTarget(false);
    track.handleFill = &MakeHandle(object, handleSize, style, track);
    return track;
}

UiText& MakeLabel(SceneObject& object, const ColorPickerStyle& style, HAlign align = HAlign::Center) {
    UiText& text = object.AddComponent<UiText>();
    text.SetFontSize(style.fontSize);
    text.SetColor(style.textColor);
    text.SetAlignment(align, VAlign::Middle);
    text.SetWrap(false);
    return text;
}

void BuildHexRow(ColorPicker& picker, SceneObject& root, float top, const ColorPickerStyle& style) {
    const float h = style.hexRowHeight;
    SceneObject& row = Place(root, "Hex", {0, top, style.width, h});
    UiImage& preview = Place(row, "Preview", {0, 0, 2 * h, h}).AddComponent<UiImage>();
    preview.SetCornerRadius(style.cornerRadius);
    preview.SetRaycastTarget(false);
    picker.preview = &preview;
    picker.hexText = &MakeLabel(
        Place(row, "Text", {2 * h + style.gap, 0, style.width - 2 * h - style.gap, h}), style, HAlign::Left);
    picker.hexText->SetBold(true);
}

void BuildSlider(ColorPicker& picker, SceneObject& root, int channel, float top,
                 const ColorPickerStyle& style) {
    const float h = style.sliderHeight;
    SceneObject& row = Place(root, kChannelNames[channel], {0, top, style.width, h});
    MakeLabel(Place(row, "Label", {0, 0, style.labelWidth, h}), style).SetText(kChannelLetters[channel]);
    // The track stretches between the letter and the value, so that a row laid out wider gives every
    // level more room; the knob may reach half its size past the track's ends.
    SceneObject& trackObject = row.CreateChild("Track");
    trackObject.Layout().SetSpan({0, 0}, {1, 1}, {style.labelWidth + style.knobSize / 2, 0},
                                 {-style.valueWidth - style.knobSize / 2, 0});
    PickerTrack track =
        MakeTrack(trackObject, style.stripTextureWidth, 1, style.trackHeight, style.knobSize, style);
    track.root = &row;
    SceneObject& value = row.CreateChild("Value");
    value.Layout().SetSpan({1, 0}, {1, 1}, {-style.valueWidth, 0}, {0, 0});
    track.valueLabel = &MakeLabel(value, style);
    picker.channels[channel] = track;
    picker.RGBS.push_back(&row);
}

} // namespace

float ColorPickerBuilder::Height(const ColorPickerStyle& s) {
    return s.width + s.gap + s.hueBarHeight + s.gap + s.hexRowHeight + s.gap + 3 * s.sliderHeight + s.gap;
}

ColorPicker& ColorPickerBuilder::Build(SceneObject& parent, const ColorPickerStyle& style) {
    SceneObject& root = parent.CreateChild("ColorPicker");
    LayoutRect& layout = root.Layout();
    layout.SetAnchorMin({0.5f, 1});
    layout.SetAnchorMax({0.5f, 1});
    layout.SetPivot({0.5f, 1});
    layout.SetAnchoredPosition({0, 0});
    layout.SetSizeDelta({style.width, Height(style)});
    ColorPicker& picker = root.AddComponent<ColorPicker>();

    float top = 0;
    const int areaTexels = style.areaTextureSize;
    picker.svArea = MakeTrack(Place(root, "SaturationValue", {0, top, style.width, style.width}), areaTexels,
                              areaTexels, 0, style.areaHandleSize, style);
    top += style.width + style.gap;
    picker.hueBar = MakeTrack(Place(root, "HueBar", {0, top, style.width, style.hueBarHeight}),
                              style.stripTextureWidth, 1, 0, style.knobSize, style);
    top += style.hueBarHeight + style.gap;
    BuildHexRow(picker, root, top, style);
    top += style.hexRowHeight + style.gap;
    for (int channel = 0; channel < 3; ++channel) {
        BuildSlider(picker, root, channel, top, style);
        top += style.sliderHeight + style.gap / 2;
    }
    return picker;
}
