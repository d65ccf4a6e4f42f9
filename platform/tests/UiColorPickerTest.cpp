// The colour picker as code drives it: set-colour with its update flags, the notification, the
// refresh of the whole display, the hexadecimal text and the hue kept through greys and black.

#include "platform/base/ColorUtils.h"
#include "platform/tests/UiColorPickerTestScene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Colours and positions here come from the same float arithmetic as the picker's.
constexpr float kExact = 1e-6f;

constexpr RgbaColor kSteelBlue{0.2f, 0.4f, 0.8f, 1}; // levels 51, 102, 204: "#3366CC"

void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, kExact);
    EXPECT_NEAR(got.y, want.y, kExact);
}

Color32 TopRightTexel(const PickerTrack& track) {
    return Color32::From(track.texture->GetPixel(track.texture->width() - 1, track.texture->height() - 1));
}

std::string SliderTexts(const ColorPicker& picker) {
    std::string texts;
    for (const PickerTrack& slider : picker.channels) {
        texts += slider.valueLabel->text() + " ";
    }
    return texts;
}

class UiColorPickerTest : public ::testing::Test {
  protected:
    PickerScene scene;
    ColorPicker& picker = *scene.picker;
};

TEST_F(UiColorPickerTest, StartsWhiteWithEveryPartShowingIt) {
    EXPECT_EQ(picker.CurrentColor(), RgbaColor::white);
    EXPECT_EQ(picker.hexText->text(), "#FFFFFF");
    EXPECT_EQ(SliderTexts(picker), "255 255 255 ");
    ExpectNear(picker.svArea.HandlePosition(), {0, 1});
    ASSERT_EQ(picker.RGBS.size(), 3u);
    EXPECT_EQ(picker.RGBS[0], picker.channels[ColorPicker::kRed].root);
    EXPECT_EQ(picker.RGBS[2]->Name(), "Blue");
    EXPECT_TRUE(scene.heard.empty()); // building is not a change
}

TEST_F(UiColorPickerTest, SetColorShowsTheOpaqueClampedColourAndNotifiesOnceWithTheColourSet) {
    struct Case {
        RgbaColor set, heard, shown;
    };
    const Case cases[] = {
        {{1, 0.5f, 0.25f, 0.3f}, {1, 0.5f, 0.25f, 0.3f}, {1, 0.5f, 0.25f, 1}}, // a stored alpha comes back
        {{1, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 1}},       // the same again still tells
        {{2, -1, 0.5f, 1}, {2, -1, 0.5f, 1}, {1, 0, 0.5f, 1}},                 // shown clamped
        {{NAN, INFINITY, 0.5f, NAN}, {0, 1, 0.5f, 1}, {0, 1, 0.5f, 1}},        // no colour: as shown
        {kSteelBlue, kSteelBlue, kSteelBlue},
    };
    for (const Case& c : cases) {
        scene.heard.clear();
        picker.SetColor(c.set, false, false, false, false);
        ASSERT_EQ(scene.heard.size(), 1u);
        EXPECT_EQ(scene.heard[0], c.heard);
        EXPECT_EQ(picker.CurrentColor(), c.shown);
    }
}

TEST_F(UiColorPickerTest, EachFlagRefreshesOnlyItsPart) {
    struct Case {
        const char* name;
        bool area, sliders, hex, hue;
    };
    const Case cases[] = {
        {"none", false, false, false, false},   {"picking area", true, false, false, false},
        {"sliders", false, true, false, false}, {"hex", false, false, true, false},
        {"hue bar", false, false, false, true}, {"all", true, true, true, true},
    };
    float h, s, v;
    ColorUtils::RGBToHSV(kSteelBlue, h, s, v);
    const Color32 blueHue = Color32::From(ColorUtils::HSVToRGB(h, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.SetHsv({0, 0, 1}); // white with hue 0 (white alone would keep the last hue)
        scene.heard.clear();
        picker.SetColor(kSteelBlue, c.area, c.sliders, c.hex, c.hue);
        EXPECT_EQ(scene.heard.size(), 1u);

        EXPECT_EQ(TopRightTexel(picker.svArea) == blueHue, c.area);
        EXPECT_EQ(picker.svArea.HandlePosition() == (Vec2{s, v}), c.area);
        EXPECT_EQ(picker.svArea.handleFill->color() == kSteelBlue, c.area);
        EXPECT_EQ(SliderTexts(picker), c.sliders ? "51 102 204 " : "255 255 255 ");
        EXPECT_EQ(picker.channels[ColorPicker::kRed].HandlePosition() == (Vec2{0.2f, 0.5f}), c.sliders);
        EXPECT_EQ(picker.hexText->text(), c.hex ? "#3366CC" : "#FFFFFF");
        EXPECT_EQ(picker.preview->color() == kSteelBlue, c.hex);
        EXPECT_EQ(picker.hueBar.HandlePosition() == (Vec2{h, 0.5f}), c.hue);
    }
}

TEST_F(UiColorPickerTest, UpdateUIRefreshesEveryPartWithoutNotifying) {
    picker.SetColor(kSteelBlue, false, false, false, false);
    scene.heard.clear();
    picker.UpdateUI();
    EXPECT_TRUE(scene.heard.empty());
    const HsvColor hsv = picker.CurrentHsv();
    ExpectNear(picker.svArea.HandlePosition(), {hsv.s, hsv.v});
    ExpectNear(picker.hueBar.HandlePosition(), {hsv.h, 0.5f});
    EXPECT_EQ(TopRightTexel(picker.svArea), Color32::From(ColorUtils::HSVToRGB(hsv.h, 1, 1)));
    EXPECT_EQ(SliderTexts(picker), "51 102 204 ");
    EXPECT_EQ(picker.hexText->text(), "#3366CC");
}

TEST_F(UiColorPickerTest, UpdateUIAfterTheSlidersWereHiddenShowsTheCurrentColour) {
    // The tab bar hides the slider rows, the colour changes meanwhile, then it shows them and asks for
    // a refresh with a delayed call.
    for (SceneObject* row : picker.RGBS) {
        row->SetActive(false);
    }
    picker.SetColor(kSteelBlue, true, false, true, true);
    for (SceneObject* row : picker.RGBS) {
        row->SetActive(true);
    }
    picker.Invoke("UpdateUI", 0.0001f, [this] { picker.UpdateUI(); });
    EXPECT_EQ(SliderTexts(picker), "255 255 255 ");
    scene.world.Frames(2);
    EXPECT_EQ(SliderTexts(picker), "51 102 204 ");
}

TEST(UiColorPickerTextTest, HexTextRoundsEachChannelToEightBits) {
    struct Case {
        RgbaColor color;
        const char* text;
    };
    const Case cases[] = {
        {RgbaColor::black, "#000000"},
        {RgbaColor::white, "#FFFFFF"},
        {kSteelBlue, "#3366CC"},
        {{1, 0.5f, 0.25f, 1}, "#FF8040"}, // 127.5 and 63.75 round up
        {{0.998f, 0.001f, 0.0039f, 0.2f}, "#FE0001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorPicker::HexText(c.color), c.text);
    }
}

TEST_F(UiColorPickerTest, HexTextSetsTheColourOrIsRefused) {
    EXPECT_TRUE(picker.SetHexText("#3366cc"));
    EXPECT_EQ(picker.CurrentColor(), (RgbaColor{51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1}));
    EXPECT_EQ(picker.hexText->text(), "#3366CC");
    EXPECT_TRUE(picker.SetHexText("#F008")); // short form; its alpha is dropped
    EXPECT_EQ(picker.CurrentColor(), (RgbaColor{1, 0, 0, 1}));
    ASSERT_EQ(scene.heard.size(), 2u);
    EXPECT_EQ(scene.heard[1], (RgbaColor{1, 0, 0, 1}));

    for (const char* bad : {"3366CC", "#3366C", "#GG0000", ""}) {
        EXPECT_FALSE(picker.SetHexText(bad)) << bad;
    }
    EXPECT_EQ(scene.heard.size(), 2u);
    EXPECT_EQ(picker.CurrentColor(), (RgbaColor{1, 0, 0, 1}));
}

TEST_F(UiColorPickerTest, HueSurvivesGreysAndBlack) {
    const RgbaColor green{0, 1, 0, 1};
    const Color32 greenBytes = Color32::From(green);
    picker.SetColor(green);
    EXPECT_NEAR(picker.CurrentHsv().h, 1.0f / 3, kExact);

    picker.SetColor(RgbaColor::black); // no hue and no saturation: both kept
    EXPECT_NEAR(picker.CurrentHsv().h, 1.0f / 3, kExact);
    EXPECT_EQ(picker.CurrentHsv().s, 1);
    EXPECT_EQ(picker.CurrentHsv().v, 0);
    ExpectNear(picker.svArea.HandlePosition(), {1, 0});

    picker.SetColor({0.5f, 0.5f, 0.5f, 1}); // a grey: saturation 0, hue kept
    EXPECT_NEAR(picker.CurrentHsv().h, 1.0f / 3, kExact);
    EXPECT_EQ(picker.CurrentHsv().s, 0);
    ExpectNear(picker.hueBar.HandlePosition(), {1.0f / 3, 0.5f});
    EXPECT_EQ(TopRightTexel(picker.svArea), greenBytes);
    EXPECT_EQ(scene.LastHeard(), (RgbaColor{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(UiColorPickerTest, SlidersShowTheGradientOfTheirChannelForTheCurrentColour) {
    picker.SetColor(kSteelBlue);
    struct Case {
        int channel;
        Color32 left, right;
    };
    const Case cases[] = {
        {ColorPicker::kRed, {0, 102, 204, 255}, {255, 102, 204, 255}},
        {ColorPicker::kGreen, {51, 0, 204, 255}, {51, 255, 204, 255}},
        {ColorPicker::kBlue, {51, 102, 0, 255}, {51, 102, 255, 255}},
    };
    for (const Case& c : cases) {
        const Texture& texture = *picker.channels[c.channel].texture;
        EXPECT_EQ(Color32::From(texture.GetPixel(0, 0)), c.left) << c.channel;
        EXPECT_EQ(Color32::From(texture.GetPixel(texture.width() - 1, 0)), c.right) << c.channel;
    }

    picker.SetChannel(ColorPicker::kGreen, 1);
    EXPECT_EQ(scene.LastHeard(), (RgbaColor{0.2f, 1, 0.8f, 1}));
    EXPECT_EQ(Color32::From(picker.channels[ColorPicker::kRed].texture->GetPixel(0, 0)),
              (Color32{0, 255, 204, 255}));
}

} // namespace
