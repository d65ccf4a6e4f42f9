#pragma once
// FakeColorPicker: a colour picker widget for the editor tests. It records every colour it is given
// with its update flags and its refresh requests, and reports each colour to its listeners as the
// real widget does.

#include "editor_ui/ColorPickerLink.h"

#include <functional>
#include <vector>

class FakeColorPicker : public ColorPickerLink {
  public:
    struct Set {
        RgbaColor color;
        bool updateSV, updateSliders, updateHex, updateHue;
    };

    std::vector<Set> sets;
    int refreshes = 0;

    void SetColor(RgbaColor color, bool updateSV, bool updateSliders, bool updateHex,
                  bool updateHue) override {
        sets.push_back({color, updateSV, updateSliders, updateHex, updateHue});
        for (const auto& listener : listeners) {
            listener(color);
        }
    }
    void UpdateUI() override { ++refreshes; }
    void AddColorChangedListener(std::function<void(RgbaColor)> listener) override {
        listeners.push_back(std::move(listener));
    }

  private:
    std::vector<std::function<void(RgbaColor)>> listeners;
};
