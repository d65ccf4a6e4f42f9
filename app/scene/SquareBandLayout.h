#pragma once
// SquareBandLayout: places the avatar's buttons in the band that holds the avatar's square. When the
// band is the square itself, the menu, share and export buttons sit in its corners and the editing
// buttons along its lower edge, over the avatar. When the square has shrunk to leave the tab view room
// (square and tablet screens), the buttons move into the free room beside the square (a wide band)
// or above and below it (a tall band), so that they never cover the avatar or each other. It arranges
// after the updates of a frame in which the band's size changed. Where the editing buttons' captions
// beside their glyphs would shrink below a legible size (narrow buttons, long words, dense screens),
// each caption goes under its glyph across the button's whole width, the row taller to hold both.

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <vector>

class SceneObject;
class SharedTextSize;

class SquareBandLayout : public Component {
  public:
    enum class Mode { Square, Wide, Tall };

    // Scene references: the corner buttons and the editing buttons (in reading order, or top to
    // bottom).
    SceneObject* menu = nullptr;
    SceneObject* share = nullptr;
    SceneObject* exportButton = nullptr;
    // Undo and redo go with the menu button (left unset, they are not placed).
    SceneObject* undo = nullptr;
    SceneObject* redo = nullptr;
    std::vector<SceneObject*> actions;
    // The unlock offer's button, on an object that fills the canvas (left unset, it is not placed):
    // over the square's top edge when the band is the square, above the editing buttons otherwise.
    SceneObject* offer = nullptr;
    Vec2 offerSize{460, 104};
    // Canvas units.
    float margin = 28;
    float toolSide = 120;
    float gap = 20;
    float actionHeight = 104;
    // Everything placed as in a mirror (a right-to-left language): the menu and the editing
    // buttons' row start at the right, the wide band's column of them stands right of the square.
    bool rightToLeft = false;
    // Scene reference: the editing buttons' captions (left unset, they stay as built).
    SharedTextSize* captions = nullptr;
    // The captions' own size (canvas units) and the smallest that reads, in dp at the screen's density.
    float captionSize = 38;
    float legibleDp = 12;

    // The mode for a band of that size: beside or around the square once the free room takes the
    // buttons.
    Mode ModeFor(Vec2 band) const;
    Mode CurrentMode() const { return mode; }
    void Arrange();
    // Each caption under its glyph, until the band's size or the screen's density changes.
    void PutCaptionsUnder();
    bool CaptionsUnder() const { return under; }

  protected:
    void LateUpdate() override;

  private:
    void ArrangeSquare(Vec2 band);
    void ArrangeWide(Vec2 band);
    void ArrangeTall(Vec2 band);
    void Stack(float left, float top, float width, float height);
    void PlaceTool(SceneObject* tool, float left, float top, float side) const;
    void Put(SceneObject& object, float left, float top, float width, float height) const;
    // `height` 0: the offer's own.
    void PlaceOffer(Vec2 band, float left, float top, float width, float height = 0) const;
    float LegibleUnits() const;
    float UnderHeight() const;
    void PlaceFaces();

    // Where a glyph or caption stood beside the other as built (mirrored in a right-to-left layout).
    struct Place {
        SceneObject* object;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    std::vector<Place> beside;
    Vec2 arrangedFor{-1, -1};
    Mode mode = Mode::Square;
    float legibleUnits = 0;
    float rowHeight = 104;
    bool under = false;
};
