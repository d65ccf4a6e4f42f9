#include "platform/ui/picker/ColorPicker.h"

#include "platform/base/ColorUtils.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/picker/ColorPickerBuilder.h"
#include "platform/ui/picker/PickerDragArea.h"
#include "platform/ui/picker/PickerPictures.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

float Clamp01(float x) {
    return x > 0 ? (x < 1 ? x : 1) : 0;
}

float& ChannelOf(RgbaColor& c, int channel) {
    return channel == ColorPicker::kRed ? c.r : channel == ColorPicker::kGreen ? c.g : c.b;
}

} // namespace

ColorPicker& ColorPicker::Build(SceneObject& parent, const ColorPickerStyle& style) {
    ColorPicker& picker = ColorPickerBuilder::Build(parent, style);
    PickerPictures::PaintHueStrip(*picker.hueBar.texture);
    picker.WireParts();
    picker.UpdateUI();
    return picker;
}

void ColorPicker::SetColor(RgbaColor c, bool updatePickingArea, bool updateSliders, bool updateHex,
                           bool updateHueBar) {
    color = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
    hsv = HsvColor::FromRgb(color, hsv);
    Refresh(updatePickingArea, updateSliders, updateHex, updateHueBar);
    // Listeners hear the colour they set, alpha and all, so that showing a stored colour does not
    // change it; only what cannot be a colour (NaN, infinity) is heard as shown.
    auto heard = [](float given, float shown) { return std::isfinite(given) ? given : shown; };
    onColorChanged.Invoke({heard(c.r, color.r), heard(c.g, color.g), heard(c.b, color.b), heard(c.a, 1)});
}

void ColorPicker::SetHsv(HsvColor value) {
    hsv = value.Clamped();
    color = hsv.ToRgb();
    UpdateUI();
    onColorChanged.Invoke(color);
}

void ColorPicker::SetChannel(int channel, float value) {
    assert(channel >= kRed && channel <= kBlue && "SetChannel takes kRed, kGreen or kBlue");
    RgbaColor c = color;
    ChannelOf(c, channel) = value;
    SetColor(c);
}

bool ColorPicker::SetHexText(std::string_view text) {
    const std::optional<RgbaColor> parsed = ColorUtils::ParseHtmlColor(text);
    if (!parsed) {
        return false;
    }
    SetColor({parsed->r, parsed->g, parsed->b, 1});
    return true;
}

void ColorPicker::UpdateUI() {
    Refresh(true, true, true, true);
}

std::string ColorPicker::HexText(RgbaColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Level(c.r), Level(c.g), Level(c.b));
    return text;
}

int ColorPicker::Level(float channel) {
    return Color32::ToByte(channel);
}

void ColorPicker::Refresh(bool pickingArea, bool sliders, bool hex, bool hueHandle) {
    if (pickingArea) {
        RefreshArea();
    }
    if (sliders) {
        RefreshSliders();
    }
    if (hex) {
        RefreshHex();
    }
    if (hueHandle) {
        RefreshHueBar();
    }
}

void ColorPicker::RefreshArea() {
    if (hsv.h != paintedHue) {
        PickerPictures::PaintSaturationValue(*svArea.texture, hsv.h);
        paintedHue = hsv.h;
    }
    svArea.PlaceHandle({hsv.s, hsv.v});
    svArea.handleFill->SetColor(color);
}

void ColorPicker::RefreshHueBar() {
    hueBar.PlaceHandle({hsv.h, 0.5f});
    hueBar.handleFill->SetColor(ColorUtils::HSVToRGB(hsv.h, 1, 1));
}

void ColorPicker::RefreshSliders() {
    for (int channel = kRed; channel <= kBlue; ++channel) {
        const PickerTrack& slider = channels[channel];
        PickerPictures::PaintChannel(*slider.texture, color, channel);
        slider.PlaceHandle({ChannelOf(color, channel), 0.5f});
        slider.handleFill->SetColor(color);
        slider.valueLabel->SetText(std::to_string(Level(ChannelOf(color, channel))));
    }
}

void ColorPicker::RefreshHex() {
    hexText->SetText(HexText(color));
    preview->SetColor(color);
}

void ColorPicker::PickSaturationValue(Vec2 point) {
    // Points come clamped to 0..1: equal floats mean the finger stayed on the same colour.
    if (point.x != hsv.s || point.y != hsv.v) {
        SetHsv({hsv.h, point.x, point.y});
    }
}

void ColorPicker::PickHue(Vec2 point) {
    if (point.x != hsv.h) {
        SetHsv({point.x, hsv.s, hsv.v});
    }
}

void ColorPicker::PickChannel(int channel, Vec2 point) {
    // A slider moves in whole 8-bit levels, so the value label always tells the channel exactly.
    const float value = Color32::ToFloat(Color32::ToByte(point.x));
    if (value != ChannelOf(color, channel)) {
        SetChannel(channel, value);
    }
}

void ColorPicker::Update() {
    const Input* input = GetEngine().FindService<Input>();
    // A modifier makes the arrows someone else's (the editor moves a part with Shift held).
    if (!input || input->GetKey(Key::Shift) || input->GetKey(Key::Ctrl)) {
        return;
    }
    if (input->GetKeyDown(Key::Right)) {
        StepHoveredSlider(1);
    } else if (input->GetKeyDown(Key::Left)) {
        StepHoveredSlider(-1);
    }
}

void ColorPicker::StepHoveredSlider(int levels) {
    for (int channel = kRed; channel <= kBlue; ++channel) {
        const PickerTrack& slider = channels[channel];
        if (!slider.area || !slider.root->ActiveInHierarchy() || !slider.area->HoveredAndOnTop()) {
            continue;
        }
        const int level = std::clamp(Level(ChannelOf(color, channel)) + levels, 0, 255);
        if (level != Level(ChannelOf(color, channel))) {
            SetChannel(channel, Color32::ToFloat(static_cast<std::uint8_t>(level)));
        }
        return;
    }
}

void ColorPicker::WireParts() {
    svArea.area->onPick = [this](Vec2 point) { PickSaturationValue(point); };
    hueBar.area->onPick = [this](Vec2 point) { PickHue(point); };
    for (int channel = kRed; channel <= kBlue; ++channel) {
        channels[channel].area->onPick = [this, channel](Vec2 point) { PickChannel(channel, point); };
    }
}
