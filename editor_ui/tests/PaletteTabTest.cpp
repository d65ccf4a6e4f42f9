#include "editor_ui/PaletteTab.h"
#include "editor_ui/Theme.h"

#include "editor_ui/TabIcon.h"
#include "editor_ui/TableCell.h"
#include "editor_ui/tests/TabBarScene.h"

#include "platform/files/ResourceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kHairPalette = 5, kAccGrid = 6, kAccPalette = 7;
constexpr RgbaColor kOrange{1, 0.5f, 0, 1};
constexpr RgbaColor kBlue{0.2f, 0.4f, 0.6f, 1};
constexpr RgbaColor kGreen{0.1f, 0.9f, 0.3f, 1};
constexpr RgbaColor kGrey{0.5f, 0.5f, 0.5f, 1};

// What the picker shows: its hexadecimal row and the places of its handles.
struct Display {
    std::string hex;
    Vec2 area, hue, red, green, blue;
    friend bool operator==(const Display&, const Display&) = default;
};

Display Shown(const ColorPicker& picker) {
    return {picker.hexText->text(),
            picker.svArea.HandlePosition(),
            picker.hueBar.HandlePosition(),
            picker.channels[ColorPicker::kRed].HandlePosition(),
            picker.channels[ColorPicker::kGreen].HandlePosition(),
            picker.channels[ColorPicker::kBlue].HandlePosition()};
}

class PaletteTabTest : public ::testing::Test {
  protected:
    PaletteTabTest() { scene.Start(); }

    Layer& Acc() { return scene.avatar.LayerOf("acc"); }
    std::vector<std::string> SwatchLabels() const {
        std::vector<std::string> labels;
        for (SceneObject* swatch : scene.Swatches()) {
            labels.push_back(swatch->GetComponentInChildren<UiText>()->text());
        }
        return labels;
    }

    TabBarScene scene;
};

TEST_F(PaletteTabTest, SeveralWornPartsAreOfferedForColouringFirst) {
    for (int part : {1, 3, 5}) {
        Acc().SetPart(part);
    }
    scene.TapIcon(kAccPalette);

    EXPECT_EQ(scene.grid->ContentTitle(), "temp_selected");
    ASSERT_EQ(scene.grid->ContentCount(), 3);
    ResourceStore& resources = scene.avatar.Resources();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.grid->ContentAt(i), resources.LoadSprite("p/acc_" + std::to_string(2 * i + 1)));
        // Nothing is unlocked under the chooser's title; there are no marks.
        TableCell* cell = scene.CellShowing(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetImage()->color(), kGrey);
        EXPECT_FALSE(cell->GetSelecter()->Enabled());
    }
    EXPECT_TRUE(scene.content->ActiveSelf());
    EXPECT_FALSE(scene.picker->Object().ActiveSelf());
    // The chooser borrows the palette tab's icon, which stays the selected one.
    EXPECT_EQ(scene.bar->currentTab, kAccPalette);
    EXPECT_EQ(scene.IconOf(kAccPalette).Transform->localScale(), (Vec3{1.18f, 1.18f, 1.18f}));

    scene.GetLayers().changeColor("acc_3", kGreen);
    scene.TapTile(1);
    EXPECT_EQ(scene.GetLayers().PaletteTag(), "acc_3");
    EXPECT_FALSE(scene.content->ActiveSelf());
    EXPECT_TRUE(scene.picker->Object().ActiveSelf());
    scene.Frame(); // the first colour set of the run waits a moment
    EXPECT_EQ(scene.picker->CurrentColor(), kGreen);
}

TEST_F(PaletteTabTest, ChoosesTheTagToColour) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int icon;
        const char* tag;
    };
    const Case cases[] = {
        {"multiselect, nothing worn", [] {}, kAccPalette, "acc"},
        {"multiselect, one part worn", [this] { Acc().SetPart(3); }, kAccPalette, "acc_3"},
        {"single select, a part worn", [this] { scene.avatar.LayerOf("hair").SetPart(2); }, kHairPalette,
         "hair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        scene.TapIcon(c.icon);
        EXPECT_EQ(scene.GetLayers().PaletteTag(), c.tag);
        EXPECT_TRUE(scene.picker->Object().ActiveSelf());
        EXPECT_FALSE(scene.content->ActiveSelf());
    }
}

TEST_F(PaletteTabTest, OneSwatchPerDistinctColourOfTheColourisedLayers) {
    Layers& layers = scene.GetLayers();
    layers.changeColor("skin", kOrange); // body and ears
    layers.changeColor("hair", kOrange);
    layers.changeColor("iris", kBlue);
    scene.TapIcon(kHairPalette);
    EXPECT_EQ(SwatchLabels(), (std::vector<std::string>{"255\n127\n0", "51\n102\n153"}));
    EXPECT_EQ(scene.Swatches()[0]->GetComponent<UiImage>()->color(), kOrange);
    EXPECT_EQ(scene.Swatches()[1]->GetComponent<UiImage>()->color(), kBlue);
    EXPECT_TRUE(scene.Swatches()[0]->ActiveSelf());
    // Each label takes the text colour that reads on its swatch, keeping the template's alpha.
    for (SceneObject* swatch : scene.Swatches()) {
        const UiText& label = *swatch->GetComponentInChildren<UiText>();
        const RgbaColor expected = PaletteTab::SwatchLabelColor(swatch->GetComponent<UiImage>()->color());
        EXPECT_EQ(label.color(), expected);
    }

    // Opening again rebuilds them: one set, with the colours of the moment.
    layers.changeColor("hair", kGreen);
    scene.TapIcon(kHairPalette);
    scene.Frame();
    EXPECT_EQ(scene.colors->ChildCount(), 3u);
    EXPECT_EQ(SwatchLabels(), (std::vector<std::string>{"255\n127\n0", "51\n102\n153", "25\n229\n76"}));
}

TEST_F(PaletteTabTest, ATappedSwatchColoursTheTagThroughThePicker) {
    Layers& layers = scene.GetLayers();
    layers.changeColor("iris", kBlue);
    scene.TapIcon(kAccPalette);
    scene.Frame();
    ASSERT_EQ(scene.Swatches().size(), 1u);
    scene.Tap(scene.Swatches()[0]->Layout().WorldRect().center());
    EXPECT_EQ(scene.picker->CurrentColor(), kBlue);
    ASSERT_FALSE(scene.heard.empty());
    EXPECT_EQ(scene.heard.back(), kBlue);
    EXPECT_EQ(Acc().GetColor("acc"), kBlue);
    // Every part of the picker followed the colour: a full refresh changes nothing.
    const Display shown = Shown(*scene.picker);
    scene.picker->UpdateUI();
    EXPECT_EQ(Shown(*scene.picker), shown);
    EXPECT_EQ(shown.hex, "#336699");
}

TEST_F(PaletteTabTest, OnlyTheFirstOpeningOfTheRunWaits) {
    scene.GetLayers().changeColor("hair", kOrange);
    scene.bar->ChangeTab(kHairPalette);
    EXPECT_TRUE(scene.heard.empty());
    EXPECT_TRUE(PaletteTab::init);
    scene.Frame();
    EXPECT_EQ(scene.heard, (std::vector<RgbaColor>{kOrange}));

    // Another palette tab, later: at once. The picker's report reaches the avatar's colour call for
    // the tag now on show, and the hair keeps its colour.
    scene.GetLayers().changeColor("acc", kBlue);
    scene.bar->ChangeTab(kAccPalette);
    EXPECT_EQ(scene.heard, (std::vector<RgbaColor>{kOrange, kBlue}));
    EXPECT_EQ(scene.picker->CurrentColor(), kBlue);
    EXPECT_EQ(Acc().GetColor("acc"), kBlue);
    EXPECT_EQ(scene.avatar.LayerOf("hair").GetColor("hair"), kOrange);
}

TEST_F(PaletteTabTest, OpeningAPaletteOrTappingASwatchKeepsAStoredColourAsItIs) {
    // Colours a file may hold that the picker cannot show: translucent, out of range.
    const RgbaColor translucent{0.2f, 0.4f, 0.6f, 0.5f};
    const RgbaColor bright{1.5f, 0.4f, 0.6f, 1};
    Layers& layers = scene.GetLayers();
    layers.changeColor("acc", translucent);
    layers.changeColor("iris", bright);
    scene.TapIcon(kAccPalette);
    scene.Frame();
    EXPECT_EQ(Acc().GetColor("acc"), translucent) << "opening the palette";
    EXPECT_EQ(scene.picker->CurrentColor(), (RgbaColor{0.2f, 0.4f, 0.6f, 1}));

    std::vector<SceneObject*> swatches = scene.Swatches();
    ASSERT_FALSE(swatches.empty());
    for (SceneObject* swatch : swatches) {
        scene.Tap(swatch->Layout().WorldRect().center());
        const RgbaColor tapped = scene.heard.back();
        EXPECT_TRUE(tapped == translucent || tapped == bright);
        EXPECT_EQ(Acc().GetColor("acc"), tapped) << "the swatch's colour itself";
    }
}

TEST_F(PaletteTabTest, ATagWithoutColourOpensAtWhite) {
    scene.TapIcon(kAccPalette);
    scene.Frame();
    EXPECT_EQ(scene.heard, (std::vector<RgbaColor>{RgbaColor::white}));
    EXPECT_EQ(Acc().GetColor("acc"), RgbaColor::white);
}

TEST(PaletteTabLabelTest, ChannelsAsWholeNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<RgbaColor, const char*> cases[] = {
        {kOrange, "255\n127\n0"},
        {{0.999f, 0.001f, 1, 0}, "254\n0\n255"},
        {{-0.5f, 2, nan, 1}, "-127\n510\n0"},
        {{1e30f, -1e30f, 0, 1}, "2147483647\n-2147483648\n0"},
    };
    for (auto [color, label] : cases) {
        EXPECT_EQ(PaletteTab::SwatchLabel(color), label);
    }
}

TEST(PaletteTabLabelTest, DarkTextOnLightSwatchesAndWhiteOnDarkOnes) {
    const std::pair<RgbaColor, RgbaColor> cases[] = {
        {RgbaColor::white, Theme::ButtonText()},
        {{1, 0.85f, 0.7f, 1}, Theme::ButtonText()},   // a light skin tone
        {{1, 1, 0, 1}, Theme::ButtonText()},          // yellow: light although saturated
        {{0.13f, 0.14f, 0.13f, 1}, RgbaColor::white}, // near-black hair
        {{0, 0, 1, 1}, RgbaColor::white},             // blue: dark although saturated
        {{0.45f, 0.3f, 0.2f, 1}, RgbaColor::white},   // a dark skin tone
    };
    for (auto [swatch, text] : cases) {
        EXPECT_EQ(PaletteTab::SwatchLabelColor(swatch), text)
            << swatch.r << " " << swatch.g << " " << swatch.b;
    }
}

} // namespace
