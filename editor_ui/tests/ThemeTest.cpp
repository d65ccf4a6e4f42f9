#include "editor_ui/Theme.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

struct Expected {
    const char* name;
    std::function<RgbaColor()> read;
    Color32 bytes;
};

TEST(ThemeTest, TheNineColoursHaveTheirFixedValuesOnEveryRead) {
    const Expected colours[] = {
        {"Background", Theme::Background, {251, 238, 240, 255}},
        {"Icon", Theme::Icon, {255, 245, 247, 255}},
        {"IconBackground", Theme::IconBackground, {255, 232, 236, 255}},
        {"PartSelected", Theme::PartSelected, {251, 205, 213, 255}},
        {"Border", Theme::Border, {255, 173, 187, 255}},
        {"ButtonText", Theme::ButtonText, {130, 42, 59, 255}},
        {"ButtonNormal", Theme::ButtonNormal, {255, 245, 247, 255}},
        {"ButtonHighlighted", Theme::ButtonHighlighted, {255, 211, 220, 255}},
        {"ButtonPressed", Theme::ButtonPressed, {234, 189, 198, 255}},
    };
    for (const Expected& c : colours) {
        const RgbaColor first = c.read();
        EXPECT_EQ(first, c.bytes.ToColor()) << c.name;
        EXPECT_EQ(c.read(), first) << c.name << " read twice";
    }
    EXPECT_EQ(Theme::Icon(), Theme::ButtonNormal());
}

// The theme object comes first in the scene, so it paints before the buttons have woken.
class ThemePaintTest : public ::testing::Test {
  protected:
    ThemePaintTest() : theme(engine.CreateObject("Theme").AddComponent<Theme>()) {}

    template <class T> T& Add(const char* name, RgbaColor color) {
        T& graphic = engine.CreateObject(name).AddComponent<T>();
        graphic.SetColor(color);
        return graphic;
    }
    UiButton& AddButton(const char* name, RgbaColor color) {
        Add<UiImage>(name, color);
        return engine.Find(name)->AddComponent<UiButton>();
    }
    static void ExpectRgb(RgbaColor got, RgbaColor scheme, float alpha) {
        EXPECT_EQ(got, (RgbaColor{scheme.r, scheme.g, scheme.b, alpha}));
    }

    Engine engine;
    Theme& theme;
};

TEST_F(ThemePaintTest, PaintsListedWidgetsKeepingTheirOwnAlpha) {
    UiImage& border = Add<UiImage>("Border", {0, 0, 0, 0.5f});
    UiImage& background = Add<UiImage>("Background", {0.1f, 0.2f, 0.3f, 0.25f});
    UiText& label = Add<UiText>("Label", {0, 0, 0, 0.75f});
    UiText& moreLabel = Add<UiText>("MoreLabel", {0, 0, 0, 0.6f});
    UiButton& more = AddButton("More", {0, 0, 0, 0.3f});
    theme.Borders = {nullptr, &border};
    theme.Backgrounds = {&background, nullptr};
    theme.Texts = {&label};
    theme.MoreButton = &more;
    theme.MoreButtonText = {&moreLabel, nullptr};
    engine.Step();

    ExpectRgb(border.color(), Theme::Border(), 0.5f);
    ExpectRgb(background.color(), Theme::Background(), 0.25f);
    ExpectRgb(label.color(), Theme::ButtonText(), 0.75f);
    ExpectRgb(moreLabel.color(), Theme::ButtonNormal(), 0.6f);
    EXPECT_EQ(engine.Find("More")->GetComponent<UiImage>()->color(), Theme::Border()) << "alpha 1";
}

TEST_F(ThemePaintTest, ButtonsGetTheStateColoursAndKeepTheRestOfTheirSet) {
    UiButton& button = AddButton("Button", RgbaColor::white);
    ButtonColors own;
    own.disabledColor = {0.1f, 0.2f, 0.3f, 0.4f};
    own.colorMultiplier = 2;
    own.fadeDuration = 0.25f;
    button.SetColors(own);
    theme.Buttons = {&button, nullptr};
    theme.MoreButton = &AddButton("More", RgbaColor::white);
    engine.Step();

    ButtonColors want = own;
    want.normalColor = Theme::ButtonNormal();
    want.highlightedColor = Theme::ButtonHighlighted();
    want.pressedColor = Theme::ButtonPressed();
    want.selectedColor = Theme::ButtonPressed();
    EXPECT_EQ(button.colors(), want);
}

TEST_F(ThemePaintTest, TheMoreButtonsChosenTargetIsTheOneTinted) {
    UiButton& more = AddButton("More", {0, 0, 0, 0.3f});
    UiImage& frame = Add<UiImage>("Frame", {0, 0, 0, 0.2f});
    more.SetTargetGraphic(&frame);
    theme.MoreButton = &more;
    engine.Step();
    EXPECT_EQ(frame.color(), Theme::Border());
    EXPECT_EQ(engine.Find("More")->GetComponent<UiImage>()->color(), (RgbaColor{0, 0, 0, 0.3f}));
}

float Luminance(RgbaColor c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(RgbaColor a, RgbaColor b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The themed labels (captions, the Privacy link, the check mark) are drawn in the text colour on each
// face a button shows and on the panels' backgrounds: each pair reads at 4.5 : 1 or better.
TEST(ThemeTest, TheTextColourReadsOnEveryThemedFace) {
    const std::pair<const char*, std::function<RgbaColor()>> faces[] = {
        {"ButtonNormal", Theme::ButtonNormal},           {"ButtonHighlighted", Theme::ButtonHighlighted},
        {"ButtonPressed", Theme::ButtonPressed},         {"Background", Theme::Background},
        {"IconBackground", Theme::IconBackground},       {"PartSelected", Theme::PartSelected},
        {"white card", [] { return RgbaColor::white; }},
    };
    for (const auto& [name, face] : faces) {
        EXPECT_GE(Contrast(Theme::ButtonText(), face()), 4.5f) << name;
    }
    // The measure itself: black on white is 21 : 1, a colour on itself 1 : 1.
    EXPECT_NEAR(Contrast(RgbaColor::black, RgbaColor::white), 21.0f, 1e-3f);
    EXPECT_NEAR(Contrast(Theme::Border(), Theme::Border()), 1.0f, 1e-6f);
}

} // namespace
