#pragma once
// CardFit: keeps an overlay's card inside the screen's free area, the screen less the band the banner
// holds at the bottom. A card shrinks with its proportions kept until it fits. A card whose body
// scrolls stops shrinking at a readable scale and cuts its body instead: the body then scrolls
// between the title band and the action row, which stay on the screen with the close button. A
// filling card (the game's board) spreads over the free area. It lays the card out when it opens and
// after the updates of any frame in which the screen, the banner, the card's design size or its
// overlay's size changed, so an open card follows a resize or a rotation at once, and a card built
// while the app runs is laid out once it is given its size.
//
// The card's rectangle is centred on the free area and sized in its own units; its children keep the
// units they were built in (anchor the title band to the top edge and the actions to the bottom one).

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <functional>

class ScrollView;

class CardFit : public Component {
  public:
    // The card's size as built, in canvas units.
    Vec2 designSize;
    // The bands at its top and bottom that stay when the body is cut.
    float header = 0;
    float footer = 0;
    // The body scrolls when the card is cut (its own scroll view, or `body`, whose content is
    // designSize.y tall); otherwise the card only shrinks. `body` goes back to its top when the
    // card opens.
    bool bodyScrolls = false;
    ScrollView* body = nullptr;
    // The smallest scale of a card with a scrolling body: its text stays readable.
    float readableScale = 0.75f;
    // The least body left visible between the bands, in card units.
    float leastBody = 120;
    // Canvas units kept free around the card.
    float margin = 24;
    // Spread over the free area, `margin` in, instead of keeping a size.
    bool fill = false;
    // The banner's height in screen pixels (none: no banner).
    std::function<float()> bannerHeight;

    struct Fit {
        float scale = 1;
        Vec2 size; // in the card's own units, before the scale
    };
    // The fit of a card into `room` (canvas units, margins taken off already).
    static Fit For(Vec2 design, Vec2 room, float header, float footer, bool scrolls, float readableScale,
                   float leastBody);
    const Fit& Current() const { return fit; }
    void Arrange();

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    float BannerPixels() const { return bannerHeight ? bannerHeight() : 0; }
    Vec2 ScreenSize() const;

    Fit fit;
    Vec2 arrangedScreen{-1, -1};
    float arrangedBanner = -1;
    Vec2 arrangedDesign{-1, -1};
    Vec2 arrangedArea{-1, -1};
};
