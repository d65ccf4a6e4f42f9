#include "platform/ui/CardFit.h"

#include <gtest/gtest.h>

namespace {

// The consent card's measures: 900 × 1500 with a title band of 220 and answers of 360.
constexpr Vec2 kConsent{900, 1500};
constexpr float kHeader = 220, kFooter = 360, kReadable = 0.75f, kLeastBody = 120;

TEST(CardFitTest, ACardShrinksToItsRoomAndCutsItsBodyOnlyBelowAReadableScale) {
    struct Case {
        const char* what;
        Vec2 room;
        bool scrolls;
        float scale;
        float height; // the card's own height, before the scale
    };
    const Case cases[] = {
        {"room enough: as built", {1032, 1800}, true, 1, 1500},
        {"short, no scrolling body: shrinks whole", {1800, 900}, false, 0.6f, 1500},
        {"short, still readable: shrinks whole", {1800, 1200}, true, 0.8f, 1500},
        {"shorter: readable, the body cut", {1800, 900}, true, 0.75f, 1200},
        {"too short for the bands at a readable scale: they fit", {1800, 400}, true, 400.0f / 700, 700},
        {"narrow: the width fits whatever the scale", {600, 2000}, true, 600.0f / 900, 1500},
    };
    for (const Case& c : cases) {
        const CardFit::Fit fit =
            CardFit::For(kConsent, c.room, kHeader, kFooter, c.scrolls, kReadable, kLeastBody);
        EXPECT_NEAR(fit.scale, c.scale, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(fit.size.x, kConsent.x) << c.what;
        EXPECT_NEAR(fit.size.y, c.height, 0.01f) << c.what;
        // Whatever the case, the card lies within its room.
        EXPECT_LE(fit.size.x * fit.scale, c.room.x + 0.01f) << c.what;
        EXPECT_LE(fit.size.y * fit.scale, c.room.y + 0.01f) << c.what;
    }
}

TEST(CardFitTest, NoRoomOrNoSizeLeavesTheCardAsBuilt) {
    const CardFit::Fit none = CardFit::For(kConsent, {0, 0}, kHeader, kFooter, true, kReadable, kLeastBody);
    EXPECT_FLOAT_EQ(none.scale, 1);
    EXPECT_EQ(none.size, kConsent);
}

} // namespace
