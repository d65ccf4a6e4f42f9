#include "app/scene/SquareBandLayout.h"

#include "app/scene/SharedTextSize.h"
#include "app/scene/UiBuilder.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest editing button that still takes a finger, stacked three high.
constexpr float kSmallestAction = 64;
// The narrowest unlock offer whose caption still reads.
constexpr float kSmallestOffer = 160;
// Inside an editing button whose caption stands under its glyph: the padding, the caption's line
// (a multiple of its size) and the smallest glyph that still shows what the button does.
constexpr float kUnderPad = 8;
constexpr float kCaptionLine = 2.3f;
constexpr float kSmallestGlyph = 40;
constexpr float kGlyphOverLine = 0.8f;

} // namespace

SquareBandLayout::Mode SquareBandLayout::ModeFor(Vec2 band) const {
    const float square = std::min(band.x, band.y);
    const float beside = (band.x - square) / 2, around = (band.y - square) / 2;
    if (beside >= 2 * toolSide + gap + 2 * margin) {
        return Mode::Wide;
    }
    if (around >= std::max(toolSide, actionHeight) + 2 * margin) {
        return Mode::Tall;
    }
    return Mode::Square;
}

void SquareBandLayout::LateUpdate() {
    const Vec2 band = Object().Layout().Size();
    const float legible = LegibleUnits();
    if (band == arrangedFor && legible == legibleUnits) {
        return;
    }
    // Another shape: the captions try beside their glyphs again.
    legibleUnits = legible;
    under = false;
    Arrange();
}

// The legible size in canvas units on this screen, rounded up to whole pixels (0 without a density).
float SquareBandLayout::LegibleUnits() const {
    const float units = Object().Layout().Size().x;
    const float pixels = Object().Layout().WorldRect().width;
    const float dpi = GetEngine().GetScreen().Dpi();
    if (units <= 0 || pixels <= 0 || dpi <= 0) {
        return 0;
    }
    return std::ceil(legibleDp * dpi / 160) * units / pixels;
}

float SquareBandLayout::UnderHeight() const {
    return 3 * kUnderPad + kCaptionLine * legibleUnits + std::max(kSmallestGlyph, 1.5f * legibleUnits);
}

void SquareBandLayout::PutCaptionsUnder() {
    if (under || legibleUnits <= 0) {
        return;
    }
    // What the build placed (and mirrored) is kept for the next shape.
    if (beside.empty()) {
        for (SceneObject* action : actions) {
            for (const char* child : {"Glyph", "Caption"}) {
                if (SceneObject* object = action->Find(child)) {
                    const LayoutRect& l = object->Layout();
                    beside.push_back({object, l.anchorMin(), l.anchorMax(), l.offsetMin(), l.offsetMax()});
                }
            }
        }
    }
    under = true;
    Arrange();
}

void SquareBandLayout::Arrange() {
    const Vec2 band = Object().Layout().Size();
    arrangedFor = band;
    mode = ModeFor(band);
    rowHeight = under ? std::max(actionHeight, UnderHeight()) : actionHeight;
    switch (mode) {
    case Mode::Square:
        ArrangeSquare(band);
        break;
    case Mode::Wide:
        ArrangeWide(band);
        break;
    case Mode::Tall:
        ArrangeTall(band);
        break;
    }
    PlaceFaces();
}

// The glyph over the caption, both centred, or both back where the build put them.
void SquareBandLayout::PlaceFaces() {
    if (captions) {
        captions->legibleSize = legibleUnits;
    }
    if (!under) {
        for (const Place& place : beside) {
            UiBuilder::Span(*place.object, place.anchorMin, place.anchorMax, place.offsetMin,
                            place.offsetMax);
        }
        if (captions) {
            captions->maxSize = legibleUnits > captionSize ? legibleUnits : 0;
        }
        return;
    }
    const float line = kCaptionLine * legibleUnits;
    for (SceneObject* action : actions) {
        if (SceneObject* caption = action->Find("Caption")) {
            // Nearly the button's whole width: a long word needs every unit of it.
            UiBuilder::Span(*caption, {0, 0}, {1, 0}, {kUnderPad / 4, kUnderPad},
                            {-kUnderPad / 4, kUnderPad + line});
        }
        // The caption's line leaves room for the tallest scripts; most words take its middle, so the
        // glyph reaches down into its upper part.
        if (SceneObject* glyph = action->Find("Glyph")) {
            UiBuilder::Span(*glyph, {0, 0}, {1, 1}, {kUnderPad, kUnderPad + kGlyphOverLine * line},
                            {-kUnderPad, -kUnderPad});
        }
    }
    if (captions) {
        captions->maxSize = legibleUnits;
    }
}

// Corner buttons in the square's corners, the editing buttons in a row along its lower edge.
void SquareBandLayout::ArrangeSquare(Vec2 band) {
    const float right = band.x - margin - toolSide;
    Put(*menu, margin, margin, toolSide, toolSide);
    Put(*share, right, margin, toolSide, toolSide);
    Put(*exportButton, right, margin + toolSide + gap, toolSide, toolSide);
    PlaceTool(undo, margin, margin + toolSide + gap, toolSide);
    PlaceTool(redo, margin, margin + 2 * (toolSide + gap), toolSide);
    PlaceOffer(band, (band.x - offerSize.x) / 2, margin, offerSize.x);
    // Captions under their glyphs want every unit of width: the row closes up towards the edges.
    const float side = under ? margin / 2 : margin, between = under ? gap / 2 : gap;
    const float count = static_cast<float>(actions.size());
    const float width = (band.x - 2 * side - (count - 1) * between) / count;
    const float top = band.y - margin - rowHeight;
    for (size_t i = 0; i < actions.size(); ++i) {
        Put(*actions[i], side + static_cast<float>(i) * (width + between), top, width, rowHeight);
    }
}

// The square in the middle: the offer and the editing buttons stacked at its left, the corner
// buttons in two columns at its right, smaller where three rows of them would not fit the band.
void SquareBandLayout::ArrangeWide(Vec2 band) {
    const float beside = (band.x - band.y) / 2;
    const float rows = undo || redo ? 3 : 2;
    const float side = std::min(toolSide, (band.y - 2 * margin - (rows - 1) * gap) / rows);
    const float right = band.x - margin - side;
    const float left = right - gap - side;
    Put(*menu, left, margin, side, side);
    Put(*share, right, margin, side, side);
    Put(*exportButton, right, margin + side + gap, side, side);
    PlaceTool(undo, left, margin + side + gap, side);
    PlaceTool(redo, left, margin + 2 * (side + gap), side);
    // The offer heads the column when the editing buttons keep a finger's size under it; else it
    // goes between the square and the corner buttons, and only where that is too narrow too over
    // the square's top edge.
    float top = margin;
    const float count = static_cast<float>(actions.size());
    const float under = band.y - 2 * margin - offerSize.y - gap;
    const float between = left - gap - (beside + band.y + margin);
    if (offer && under >= count * kSmallestAction + (count - 1) * gap) {
        PlaceOffer(band, margin, top, std::min(offerSize.x, beside - 2 * margin));
        top += offerSize.y + gap;
    } else if (between >= kSmallestOffer) {
        PlaceOffer(band, beside + band.y + margin, margin, std::min(offerSize.x, between));
    } else {
        PlaceOffer(band, (band.x - offerSize.x) / 2, margin, offerSize.x);
    }
    Stack(margin, top, beside - 2 * margin, band.y - margin - top);
}

// The square in the middle: the corner buttons in a row above it (smaller where the band is too
// narrow for all of them), the offer and the editing buttons below it.
void SquareBandLayout::ArrangeTall(Vec2 band) {
    const float around = (band.y - band.x) / 2;
    const float tools = 3.0f + (undo ? 1.0f : 0.0f) + (redo ? 1.0f : 0.0f);
    const float side = std::min(toolSide, (band.x - 2 * margin - (tools - 1) * gap) / tools);
    const float right = band.x - margin - side;
    Put(*menu, margin, margin, side, side);
    Put(*share, right, margin, side, side);
    Put(*exportButton, right - gap - side, margin, side, side);
    PlaceTool(undo, margin + side + gap, margin, side);
    PlaceTool(redo, margin + 2 * (side + gap), margin, side);
    float top = band.y - around + margin;
    float room = around - 2 * margin;
    if (offer) {
        // No wider than the band: a square beside the tab view may be narrower than the offer. Where a
        // whole offer would leave the editing buttons less than a finger's height, the two share the room.
        const float width = std::min(offerSize.x, band.x - 2 * margin);
        const float height = room - offerSize.y - gap >= kSmallestAction
                                 ? offerSize.y
                                 : std::min(offerSize.y, (room - gap) / 2);
        PlaceOffer(band, (band.x - width) / 2, top, width, height);
        top += height + gap;
        room -= height + gap;
    }
    const float count = static_cast<float>(actions.size());
    if (room >= count * kSmallestAction + (count - 1) * gap) {
        Stack(margin, top, band.x - 2 * margin, room);
        return;
    }
    // Two rows of half the band each, the last button centred, before one row of narrow buttons.
    if (room >= 2 * kSmallestAction + gap && actions.size() > 2) {
        const float width = (band.x - 2 * margin - gap) / 2;
        const float height = std::min(rowHeight, (room - gap) / 2);
        for (size_t i = 0; i < actions.size(); ++i) {
            const size_t row = i / 2, column = i % 2;
            const bool alone = i + 1 == actions.size() && column == 0;
            const float x =
                alone ? (band.x - width) / 2 : margin + static_cast<float>(column) * (width + gap);
            Put(*actions[i], x, top + static_cast<float>(row) * (height + gap), width, height);
        }
        return;
    }
    const float width = (band.x - 2 * margin - (count - 1) * gap) / count;
    const float height = std::min(rowHeight, room);
    for (size_t i = 0; i < actions.size(); ++i) {
        Put(*actions[i], margin + static_cast<float>(i) * (width + gap), top, width, height);
    }
}

// The editing buttons one under the other in the rectangle, no taller than usual.
void SquareBandLayout::Stack(float left, float top, float width, float height) {
    const float count = static_cast<float>(actions.size());
    const float each = std::min(rowHeight, (height - (count - 1) * gap) / count);
    for (size_t i = 0; i < actions.size(); ++i) {
        Put(*actions[i], left, top + static_cast<float>(i) * (each + gap), width, each);
    }
}

void SquareBandLayout::PlaceTool(SceneObject* tool, float left, float top, float side) const {
    if (tool) {
        Put(*tool, left, top, side, side);
    }
}

// Every place is measured from the band's left edge as if left to right; a right-to-left band
// takes its mirror image.
void SquareBandLayout::Put(SceneObject& object, float left, float top, float width, float height) const {
    const float x = rightToLeft ? arrangedFor.x - left - width : left;
    UiBuilder::FromTopLeft(object, x, top, width, height);
}

// The band's upper-right corner is the canvas's in either split (its upper-left one in a
// right-to-left layout, where a lying square sits at the left), so the offer, anchored there on its
// canvas-filling object, takes the band's place measured from that corner.
void SquareBandLayout::PlaceOffer(Vec2 band, float left, float top, float width, float height) const {
    if (!offer) {
        return;
    }
    if (height <= 0) {
        height = offerSize.y;
    }
    if (rightToLeft) {
        const float x = band.x - left - width;
        UiBuilder::Span(*offer, {0, 1}, {0, 1}, {x, -top - height}, {x + width, -top});
    } else {
        UiBuilder::Span(*offer, {1, 1}, {1, 1}, {left - band.x, -top - height},
                        {left + width - band.x, -top});
    }
}
