#include "editor_ui/EditorStartup.h"

#include "editor_ui/GridTab.h"
#include "editor_ui/Tab.h"
#include "editor_ui/TabIcon.h"
#include "editor_ui/tests/TabBarScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Titles = std::vector<std::string>;

TEST(EditorStartupTest, BuildsGridThenPaletteTabsInCatalogueOrder) {
    TabBarScene scene;
    scene.Start();
    // hair and acc manage colours: each has its grid tab first, and acc's tabs follow hair's.
    EXPECT_EQ(scene.TabTitles(), (Titles{"background grid", "body grid", "ears grid", "eyes grid",
                                         "hair grid", "hair palette", "acc grid", "acc palette"}));
}

TEST(EditorStartupTest, OneTabPerRuleForSmallLayers) {
    TabBarScene scene;
    scene.avatar.catalogue.Clear();
    scene.avatar.catalogue.SetCatalogue("<parts>\n"
                                        "  <layer file=\"face\" z=\"0\" colorize=\"true\"/>\n"
                                        "  <layer file=\"scar\" z=\"1\" nullable=\"true\"/>\n"
                                        "  <layer file=\"halo\" z=\"2\" nullable=\"true\"/>\n"
                                        "  <layer file=\"body\" z=\"3\"/>\n"
                                        "  <layer file=\"hat\" z=\"4\"/>\n"
                                        "</parts>\n");
    for (auto [title, count] : {std::pair{"face", 1}, {"scar", 1}, {"body", 1}, {"hat", 2}}) {
        scene.avatar.catalogue.AddPictures(title, count);
        scene.avatar.catalogue.AddPreviews(title, count);
    }
    scene.Start();
    // face and body have one preview and cannot be empty: no grid tab, but face manages colours.
    // scar (one preview) and halo (none) may be empty, so they get grid tabs.
    EXPECT_EQ(scene.TabTitles(), (Titles{"face palette", "scar grid", "halo grid", "hat grid"}));
    // No background tab: the first tab's layer is current, and tab 0 stays selected.
    ASSERT_NE(scene.GetLayers().currentLayer(), nullptr);
    EXPECT_EQ(scene.GetLayers().currentLayer()->GetTitle(), "face");
    EXPECT_EQ(scene.bar->currentTab, 0);
    EXPECT_EQ(scene.GetLayers().PaletteTag(), "face");
}

TEST(EditorStartupTest, BackgroundListStartsWithTheGalleryCell) {
    TabBarScene scene;
    scene.Start();
    auto& background = dynamic_cast<GridTab&>(scene.TabAt(0));
    EXPECT_EQ(background.images,
              (Titles{"MediaIcon", "p/background_0", "p/background_1", "p/background_2", "p/background_3"}));
    auto& body = dynamic_cast<GridTab&>(scene.TabAt(1));
    EXPECT_EQ(body.images, (Titles{"p/body_0", "p/body_1"}));
}

TEST(EditorStartupTest, SelectsTabZeroAndMakesTheBackgroundCurrent) {
    TabBarScene scene;
    scene.Start();
    EXPECT_EQ(scene.bar->currentTab, 0);
    EXPECT_EQ(scene.GetLayers().currentLayer(), &scene.avatar.LayerOf("background"));
    // The first ChangeTab deselected the last tab added.
    EXPECT_EQ(scene.IconOf(0).Transform->localScale(),
              (Vec3{Tab::kSelectedScale, Tab::kSelectedScale, Tab::kSelectedScale}));
    EXPECT_EQ(scene.IconOf(7).Transform->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(scene.grid->ContentTitle(), "background");
    EXPECT_EQ(scene.grid->ContentCount(), 5);
}

TEST(EditorStartupTest, StoresTheAvatarsClickAndSelectionFunctions) {
    TabBarScene scene;
    scene.Start();
    ASSERT_TRUE(scene.bar->cellClick && scene.bar->selectedFunction);
    // Background cell n + 1 is part n; two of the four parts start unlocked.
    scene.bar->cellClick(2);
    EXPECT_TRUE(scene.avatar.LayerOf("background").IsSelected(1));
    EXPECT_TRUE(scene.bar->selectedFunction(2));
    EXPECT_FALSE(scene.bar->selectedFunction(1));
}

TEST(EditorStartupTest, ACatalogueWithoutTabsSaysSoAndKeepsTheAutomaticAvatar) {
    TabBarScene scene;
    scene.avatar.catalogue.Clear();
    // One part and a tag of its own: coloured and saved, yet no tab.
    scene.avatar.catalogue.SetCatalogue("<parts><layer file=\"body\" z=\"0\" tag=\"skin\"/></parts>");
    scene.avatar.catalogue.AddPictures("body", 1);
    scene.avatar.catalogue.AddPreviews("body", 1);
    const std::string saved =
        "{\n\"parts\" : [\n{\"title\" : \"body\", \"parts\" : [0]}\n],\n\"colors\" : [\n"
        "{\"tag\" : \"skin\", \"color\" : [1, 0, 0, 1]}\n]\n}";
    scene.avatar.WriteData("autoSave.avatar", saved);
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(scene.bar->tabs.empty());
    EXPECT_EQ(scene.bar->currentTab, -1);
    EXPECT_EQ(scene.GetLayers().currentLayer(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tab"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the automatic avatar is still restored"));
    EXPECT_EQ(scene.avatar.LayerOf("body").GetColor("skin"), (RgbaColor{1, 0, 0, 1}));
    scene.Frame();
    EXPECT_TRUE(scene.GetLayers().SaveAvatar("").ok()); // what leaving the editor does
    EXPECT_EQ(scene.avatar.ReadData("autoSave.avatar"), saved)
        << "the save on leaving keeps the user's avatar";
}

} // namespace
