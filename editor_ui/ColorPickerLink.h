#pragma once
// ColorPickerLink: what the tab bar and the palette tabs ask of the colour picker widget: set its
// colour (the four flags choose which of its parts follow: picking area, sliders, hexadecimal field,
// hue bar), refresh its display, and report every colour it takes through its colour-changed
// listeners. The scene connects those listeners to the avatar's colour call (Layers::changeColor).
// The widget is a component, so the palette can show and hide its object and run tasks on it.

#include "platform/Component.h"
#include "platform/RgbaColor.h"

#include <functional>

class ColorPickerLink : public Component {
  public:
    // Takes the colour; once set, the widget calls its colour-changed listeners with it.
    virtual void SetColor(RgbaColor color, bool updateSV, bool updateSliders, bool updateHex,
                          bool updateHue) = 0;
    // Redraws the widget from its current colour.
    virtual void UpdateUI() = 0;
    virtual void AddColorChangedListener(std::function<void(RgbaColor)> listener) = 0;

    // Sets the colour with every part of the widget following.
    void SetColor(RgbaColor color) { SetColor(color, true, true, true, true); }
};
