#pragma once
// The colour picker tests' small world: a picker built small on the widget harness's canvas (screen
// pixels), its notifications recorded, and the screen points of its parts.

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/picker/ColorPicker.h"
#include "platform/ui/picker/PickerDragArea.h"

#include <vector>

class PickerScene {
  public:
    static constexpr int kWidth = 400, kHeight = 600;

    static ColorPickerStyle SmallStyle() {
        ColorPickerStyle style;
        style.width = 300;
        style.gap = 10;
        style.hueBarHeight = 20;
        style.hexRowHeight = 30;
        style.sliderHeight = 30;
        style.trackHeight = 12;
        style.labelWidth = 20;
        style.valueWidth = 40;
        style.areaHandleSize = 20;
        style.knobSize = 24;
        style.ringWidth = 3;
        style.fontSize = 16;
        return style;
    }

    // `parent`: where the picker goes (the canvas when null). The first frame runs before the test.
    explicit PickerScene(bool draw = false, SceneObject* parent = nullptr) : world(kWidth, kHeight, draw) {
        picker = &ColorPicker::Build(parent ? *parent : *world.canvasObject, SmallStyle());
        picker->onColorChanged.AddListener([this](RgbaColor c) { heard.push_back(c); });
        world.Frame();
    }

    // A point of a part's drag area in screen pixels, from 0..1 along each axis.
    static Vec2 PointIn(const PickerTrack& track, Vec2 normalised) {
        const Rect r = UiGeometry::ScreenRect(track.area->Object().Layout());
        return {r.x + r.width * normalised.x, r.y + r.height * normalised.y};
    }
    // The 0..1 place of a screen point in a part's drag area, as the area reads it.
    static Vec2 Normalised(const PickerTrack& track, Vec2 screen) {
        return PickerDragArea::Normalise(UiGeometry::ScreenRect(track.area->Object().Layout()), screen);
    }

    // The last colour heard; a failure (and clear) when none was.
    RgbaColor LastHeard() const {
        if (heard.empty()) {
            ADD_FAILURE() << "no colour change was heard";
            return RgbaColor::clear;
        }
        return heard.back();
    }

    UiHarness world;
    ColorPicker* picker = nullptr;
    std::vector<RgbaColor> heard;
};
