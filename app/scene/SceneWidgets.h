#pragma once
// SceneWidgets: the pieces that several scene sections build alike: the dimmed overlays with their
// white cards fitted to the screen, the round theme buttons and a panel closed by its own button.
// Sizes are canvas units.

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
    // A white rounded card centred in the overlay's free area, shrunk to fit it.
    static SceneObject& Card(SceneAssembly& a, SceneObject& overlay, float width, float height);
    // A card whose middle scrolls when the screen is too short for it: its "Body" child (returned)
    // is the scrolling content, `height` tall and measured from the card's top like the card; the
    // `header` band at the top and the `footer` band at the bottom stay, drawn over the body. Put
    // the title on the card anchored to its top and the actions anchored to its bottom.
    static SceneObject& ScrollingCard(SceneAssembly& a, SceneObject& overlay, float width, float height,
                                      float header, float footer);
    // The close button in the card's top-right corner.
    static UiButton& CloseButton(SceneAssembly& a, SceneObject& card);
    // A round button with the theme's colours and a glyph picture.
    static UiButton& RoundButton(SceneAssembly& a, SceneObject& parent, const std::string& name,
                                 const std::string& glyph);
    // A card's one main action: a pill filled in the theme's text colour with a white caption, so that
    // it stands apart from the pale secondary buttons. `name` is its text key; the caption is "Caption".
    static UiButton& FilledButton(SceneObject& parent, const std::string& name, float height, float fontSize);
    // An overlay with a card that its close button hides.
    static SceneObject& ClosablePanel(SceneAssembly& a, const std::string& name, float height = 980);
};
