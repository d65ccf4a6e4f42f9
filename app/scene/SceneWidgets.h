#pragma once
// SceneWidgets: the pieces that several scene sections build alike: the dimmed overlays with their
// white cards, the round theme buttons and a panel closed by its own button. Sizes are canvas units.

#include <string>

struct SceneAssembly;
class SceneObject;
class UiButton;

class SceneWidgets {
  public:
    static constexpr float kMargin = 28;
    static constexpr float kToolSide = 120;
    static constexpr float kCardRadius = 48;

    // A dimmed layer over the whole canvas that takes the taps behind it; starts hidden.
    static SceneObject& Overlay(SceneObject& parent, const std::string& name);
    // A white rounded card centred in the overlay.
    static SceneObject& Card(SceneObject& overlay, float width, float height);
    // A round button with the theme's colours and a glyph picture.
    static UiButton& RoundButton(SceneAssembly& a, SceneObject& parent, const std::string& name,
                                 const std::string& glyph);
    // An overlay with a card that its close button hides.
    static SceneObject& ClosablePanel(SceneAssembly& a, const std::string& name);
};
