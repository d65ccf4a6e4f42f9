#pragma once
// ColorPicker: the free colour picker of the palette: a saturation-value square for the current hue,
// a hue bar, a "#RRGGBB" row with a preview swatch and red, green and blue sliders with 0..255 values.
// It holds one opaque colour (with its hue, kept through greys and black) and tells its listeners
// about every change, set by code or by the user's finger. With the mouse on a slider, the Left and
// Right keys step its channel one level down or up.
//
// Build makes the whole widget under a parent; the component sits on the widget's root object, the
// object the editor shows and hides. Not clonable: build another one instead.

#include "platform/base/RgbaColor.h"
#include "platform/scene/Component.h"
#include "platform/ui/picker/ColorEvent.h"
#include "platform/ui/picker/ColorPickerStyle.h"
#include "platform/ui/picker/HsvColor.h"
#include "platform/ui/picker/PickerTrack.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class UiImage;
class UiText;

class ColorPicker : public Component {
  public:
    static constexpr int kRed = 0, kGreen = 1, kBlue = 2;

    // Builds the picker as the last child of `parent`, hung from the parent's top centre, showing white.
    static ColorPicker& Build(SceneObject& parent, const ColorPickerStyle& style = {});

    RgbaColor CurrentColor() const { return color; }
    HsvColor CurrentHsv() const { return hsv; }

    // Shows `c` (channels clamped to 0..1, alpha 1) and raises onColorChanged once, whatever the
    // flags, with `c` as given (its alpha too; a component that is not finite as shown), so that
    // showing a stored colour hands the same colour back. The flags choose which parts of the display follow:
    // the square (picture and handle), the sliders, the hexadecimal row and the hue bar's handle; the others
    // keep showing what they showed.
    void SetColor(RgbaColor c, bool updatePickingArea, bool updateSliders, bool updateHex, bool updateHueBar);
    void SetColor(RgbaColor c) { SetColor(c, true, true, true, true); }
    // The colour from hue, saturation and value (clamped to 0..1), hue exact; refreshes everything and
    // raises onColorChanged.
    void SetHsv(HsvColor value);
    // One channel (kRed, kGreen or kBlue) to a value 0..1; refreshes everything and raises
    // onColorChanged.
    void SetChannel(int channel, float value);
    // An HTML colour text ("#RRGGBB", "#RGB", with or without alpha, which is dropped) as SetColor does;
    // false, with nothing changed, when the text is not one.
    bool SetHexText(std::string_view text);
    // Refreshes every part of the display from the current colour (after sliders were shown, say).
    void UpdateUI();

    // "#RRGGBB", upper case, each channel rounded to 8 bits.
    static std::string HexText(RgbaColor c);
    // A channel 0..1 as its 0..255 level, rounded.
    static int Level(float channel);

    // Hears the new colour on every change.
    ColorEvent onColorChanged;

    // Scene references, set by Build.
    PickerTrack svArea;
    PickerTrack hueBar;
    std::array<PickerTrack, 3> channels; // red, green, blue
    // The slider rows, for whoever shows and hides the sliders.
    std::vector<SceneObject*> RGBS;
    UiText* hexText = nullptr;
    UiImage* preview = nullptr;

  protected:
    void Update() override;

  private:
    void StepHoveredSlider(int levels);
    void Refresh(bool pickingArea, bool sliders, bool hex, bool hueHandle);
    void RefreshArea();
    void RefreshHueBar();
    void RefreshSliders();
    void RefreshHex();
    void PickSaturationValue(Vec2 point);
    void PickHue(Vec2 point);
    void PickChannel(int channel, Vec2 point);
    void WireParts();

    RgbaColor color = RgbaColor::white;
    HsvColor hsv{0, 0, 1};
    float paintedHue = -1; // the hue the square's picture shows
};
