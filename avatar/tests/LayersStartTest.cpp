#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

Names Titles(const std::vector<Layer*>& layers) {
    Names titles;
    for (const Layer* layer : layers) {
        titles.push_back(layer->GetTitle());
    }
    return titles;
}

TEST(LayersStartTest, TheCatalogueBuildsLayersContainersAndDefaultParts) {
    AvatarScene scene;
    scene.Start();
    Layers& layers = scene.GetLayers();
    ASSERT_TRUE(layers.IsLoaded());
    Names top;
    for (const auto& layer : layers.layersDictionary()) {
        top.push_back(layer->GetTitle());
    }
    EXPECT_EQ(top, (Names{"background", "body", "ears", "eyes", "hair", "acc"})) << "catalogue order";
    Names drawing{"background", "body", "ears", "eyewhite", "pupil", "hair", "acc"};
    EXPECT_EQ(Titles(layers.loadedParts()), drawing) << "leaves by ascending z";

    // One container per leaf, under the Layers object in drawing order.
    SceneObject& avatar = layers.Object();
    ASSERT_EQ(avatar.ChildCount(), drawing.size());
    for (std::size_t i = 0; i < drawing.size(); ++i) {
        EXPECT_EQ(avatar.Child(i).Name(), drawing[i]);
        EXPECT_EQ(&avatar.Child(i), layers.loadedParts()[i]->GetContainer());
        EXPECT_TRUE(avatar.Child(i).ActiveInHierarchy());
    }
    // Mandatory leaves show part 0; the nullable parent's children became nullable and show nothing.
    for (const char* title : {"background", "body", "ears"}) {
        EXPECT_EQ(scene.LayerOf(title).GetCurrentParts(), (Ids{0})) << title;
        EXPECT_EQ(scene.LayerOf(title).GetImages().size(), 1u) << title;
    }
    for (const char* title : {"eyes", "eyewhite", "pupil", "hair", "acc"}) {
        EXPECT_TRUE(scene.LayerOf(title).GetCurrentParts().empty()) << title;
    }
    EXPECT_EQ(layers.currentLayer(), nullptr) << "the editor start-up chooses the current layer";
}

TEST(LayersStartTest, TheEditorStartUpRunsAfterTheCatalogueAndBeforeTheAutomaticAvatar) {
    AvatarScene scene;
    scene.WriteData("autoSave.avatar", "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2]}]}");
    std::vector<Ids> seen;
    scene.configure = [&](Layers& layers) {
        layers.editorStartup = [&] {
            seen.push_back(layers.layersDictionary().Find("hair")->GetCurrentParts());
            layers.changeLayer("hair");
        };
    };
    scene.Start();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].empty()) << "the catalogue is loaded, the automatic avatar not yet";
    EXPECT_EQ(scene.LayerOf("hair").GetCurrentParts(), (Ids{2}));
    EXPECT_EQ(scene.GetLayers().currentLayer(), &scene.LayerOf("hair"));
    EXPECT_GT(scene.link.updates, 0) << "the load refreshes the grid";
}

TEST(LayersStartTest, FlagsTagsAndColoursComeFromTheAttributes) {
    AvatarScene scene;
    scene.Start();
    struct Case {
        const char* title;
        const char* tag;
        bool nullable, multiselect, colorize, colorizeManager;
        std::int32_t z, parts;
    };
    const Case cases[] = {
        {"background", "background", false, false, false, false, 0, 4},
        {"body", "skin", false, false, true, false, 1, 2}, // a tag of its own: coloured, no palette tab
        {"eyes", "eyes", true, false, false, false, 3, 3},
        {"eyewhite", "eyewhite", true, false, false, false, 4, 0},
        {"pupil", "iris", true, false, true, false, 5, 0},
        {"hair", "hair", true, false, true, true, 6, 4},
        {"acc", "acc", true, true, true, true, 7, 6}, // multiselect implies nullable
    };
    for (const Case& c : cases) {
        const Layer& layer = scene.LayerOf(c.title);
        EXPECT_EQ(layer.GetTag(), c.tag) << c.title;
        EXPECT_EQ(layer.isNullable(), c.nullable) << c.title;
        EXPECT_EQ(layer.isMultiselect(), c.multiselect) << c.title;
        EXPECT_EQ(layer.isColorize(), c.colorize) << c.title;
        EXPECT_EQ(layer.isColorizeManager(), c.colorizeManager) << c.title;
        EXPECT_EQ(layer.GetZ(), c.z) << c.title;
        EXPECT_EQ(layer.Size(), c.parts) << c.title;
        EXPECT_TRUE(layer.Colors().empty()) << c.title << ": a loaded layer starts without colour entries";
    }
}

TEST(LayersStartTest, ChildrenOfAMultiselectParentAreNullableAndMultiselect) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue("<parts><set file=\"set\" multiselect=\"true\">"
                                 "<a file=\"left\" z=\"2\" nullable=\"false\" multiselect=\"false\"/>"
                                 "<a file=\"right\" z=\"1\"/></set>"
                                 "<a file=\"plain\"><a file=\"only\"/></a></parts>");
    scene.catalogue.AddPictures("left", 1);
    scene.catalogue.AddPictures("right", 1);
    scene.catalogue.AddPictures("only", 1);
    scene.Start();
    for (const char* title : {"left", "right"}) {
        EXPECT_TRUE(scene.LayerOf(title).isNullable()) << title;
        EXPECT_TRUE(scene.LayerOf(title).isMultiselect()) << title;
    }
    // A mandatory parent hands nothing down: its mandatory child shows part 0, the parent stays empty.
    EXPECT_FALSE(scene.LayerOf("only").isNullable());
    EXPECT_EQ(scene.LayerOf("only").GetCurrentParts(), (Ids{0}));
    EXPECT_TRUE(scene.LayerOf("plain").GetCurrentParts().empty());
    EXPECT_EQ(Titles(scene.GetLayers().loadedParts()), (Names{"only", "right", "left"})) << "z -1, 1, 2";
}

TEST(LayersStartTest, PartsEndAtTheFirstMissingPreviewAndMissingOnesOpenNoFile) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue(
        "<parts><a file=\"x\" nullable=\"true\"/><a file=\"none\" nullable=\"true\"/></parts>");
    scene.catalogue.AddPreviews("x", 5);
    scene.catalogue.AddPreview("x", 6);
    scene.Start();
    EXPECT_EQ(scene.LayerOf("x").Size(), 5) << "preview 6 lies beyond the gap at 5";
    EXPECT_EQ(scene.LayerOf("none").Size(), 0);
    // The sizes table, the catalogue and the five previews; the 996 + 1000 absent probes open nothing,
    // and no preview is decoded.
    EXPECT_EQ(scene.Resources().FileOpenCount(), 2 + 5);
    EXPECT_EQ(scene.Resources().DecodeCount(), 0);
    // Every probe was released: loading a preview again reads its file again.
    EXPECT_NE(scene.Resources().LoadSprite("p/x_0"), nullptr);
    EXPECT_EQ(scene.Resources().FileOpenCount(), 2 + 5 + 1);
}

TEST(LayersStartTest, AnUnreadablePreviewEndsThePartsAndIsLoggedWithoutDecodingAny) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue("<parts><a file=\"x\" nullable=\"true\"/></parts>");
    scene.catalogue.AddPreviews("x", 5);
    scene.catalogue.AddBrokenPreview("x", 3);
    LogCapture log;
    scene.Start();
    EXPECT_EQ(scene.LayerOf("x").Size(), 3) << "previews 0 to 2 count; 3 is no picture";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "p/x_3.png"));
    EXPECT_EQ(scene.Resources().DecodeCount(), 0);
}

struct UnlockCase {
    const char* title;
    int firstPreviews;
    int secondPreviews;
    std::int32_t storedCount;
    std::int16_t firstHint;
    std::int16_t secondHint;
};

class UnlockCountTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockCountTest, TheFirstStartUnlocksHalfAndLaterStartsHintAtLockedParts) {
    const UnlockCase& c = GetParam();
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue(std::string("<parts><a file=\"") + c.title +
                                 "\" nullable=\"true\"/></parts>");
    scene.catalogue.AddPreviews(c.title, c.firstPreviews);
    scene.Start();
    std::string key = std::string("unlocks-") + c.title;
    EXPECT_EQ(scene.Preferences().GetInt(key, -1), c.storedCount);
    EXPECT_EQ(scene.GetLayers().HasNewContent(), c.firstHint);
    EXPECT_EQ(scene.LayerOf(c.title).GetUnlockedImagesCount(), c.storedCount);
    EXPECT_EQ(scene.LayerOf(c.title).GetImagesCount(), c.firstPreviews);

    scene.catalogue.AddPreviews(c.title, c.secondPreviews);
    scene.Restart();
    EXPECT_EQ(scene.GetLayers().HasNewContent(), c.secondHint);
    EXPECT_EQ(scene.Preferences().GetInt(key, -1), c.storedCount) << "a later start keeps the stored count";
    EXPECT_EQ(scene.LayerOf(c.title).GetImagesCount(), c.secondPreviews);
}

INSTANTIATE_TEST_SUITE_P(Starts, UnlockCountTest,
                         ::testing::Values(UnlockCase{"x", 7, 9, 3, 0, 1},
                                           // the background never hints at locked parts
                                           UnlockCase{"background", 7, 9, 3, 0, -1},
                                           // half of two unlocked: the next start hints
                                           UnlockCase{"x", 2, 2, 1, 0, 1},
                                           // a stored 0 counts as new on every start
                                           UnlockCase{"x", 1, 1, 0, 0, 0}));

TEST(LayersStartTest, TheLastLayerThatSetsTheHintWins) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue(
        "<parts><a file=\"old\" nullable=\"true\"/><a file=\"new\" nullable=\"true\"/>"
        "<a file=\"full\" nullable=\"true\"/></parts>");
    scene.catalogue.AddPreviews("old", 4);
    scene.catalogue.AddPreviews("new", 4);
    scene.catalogue.AddPreviews("full", 4);
    scene.Start();
    scene.Preferences().SetInt("unlocks-full", 4);
    scene.Preferences().DeleteKey("unlocks-new");
    scene.Restart(); // old: locked parts (1); new: a fresh key (0); full: all unlocked (no change)
    EXPECT_EQ(scene.GetLayers().HasNewContent(), 0);
}

TEST(LayersStartTest, CreationLogsTheScreenDensityAndTheCanvasScale) {
    AvatarScene scene;
    scene.screen.dpi = 160.5f;
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "160.5  100 1 ")) << "no Canvas: its defaults";
}

TEST(LayersStartTest, CreationLogsTheSceneCanvasOwnScale) {
    AvatarScene scene;
    scene.screen.dpi = 480;
    scene.configure = [](Layers& layers) {
        Canvas& canvas = layers.canvas->AddComponent<Canvas>();
        canvas.SetReferenceResolution({2160, 3840}); // the 1080-pixel-wide screen at half scale
        canvas.SetReferencePixelsPerUnit(50);
    };
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "480  50 0.5 "));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "480  100 1 "));
}

struct ResourceFault {
    const char* name;
    std::optional<std::string> sizes;     // none: the generated table
    std::optional<std::string> catalogue; // none: the standard catalogue
    bool removeSizes;
    bool removeCatalogue;
    const char* error;
};

class ResourceFaultTest : public ::testing::TestWithParam<ResourceFault> {};

// A broken sizes table or catalogue stops the start-up with a message naming the resource and the
// line; the controller then holds no layer, tolerates every call and never overwrites the avatar.
TEST_P(ResourceFaultTest, StopsTheStartUpCleanly) {
    const ResourceFault& c = GetParam();
    AvatarScene scene;
    if (c.sizes || c.removeSizes) {
        scene.catalogue.SetSizesText(c.sizes);
    }
    if (c.catalogue) {
        scene.catalogue.SetCatalogue(*c.catalogue);
    }
    if (c.removeCatalogue) {
        scene.catalogue.RemoveCatalogue();
    }
    const std::string saved = "{\"parts\" : [{\"title\" : \"hair\", \"parts\" : [2]}]}";
    scene.WriteData("autoSave.avatar", saved);
    LogCapture log;
    scene.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    Layers& layers = scene.GetLayers();
    EXPECT_FALSE(layers.IsLoaded());
    EXPECT_TRUE(layers.layersDictionary().empty());
    EXPECT_TRUE(layers.loadedParts().empty());
    EXPECT_EQ(layers.Object().ChildCount(), 0u);

    layers.changeLayer("hair");
    layers.ChangePart(1);
    layers.changeColor("skin", {1, 0, 0, 1});
    layers.ResetAvatar();
    layers.UnlockAll();
    layers.LoadAvatar(true, "autoSave");
    EXPECT_FALSE(layers.SaveAvatar("slot1").ok());
    scene.Stop();
    EXPECT_EQ(scene.ReadData("autoSave.avatar"), saved) << "the stored avatar survives";
    EXPECT_FALSE(scene.ReadData("slot1.avatar").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ResourceFaultTest,
    ::testing::Values(
        ResourceFault{"sizes missing", std::nullopt, std::nullopt, true, false,
                      "images/sizes: the sizes table resource is missing"},
        ResourceFault{"sizes number", "background_0 0 1 2\nbody_0 0 one 2\n", std::nullopt, false, false,
                      "images/sizes line 2: \"one\" is not a 32-bit integer"},
        ResourceFault{"sizes duplicate", "body_0 0 1 2\nbody_0 0 1 2\n", std::nullopt, false, false,
                      "images/sizes line 2: key \"body_0\" given twice"},
        ResourceFault{"catalogue missing", std::nullopt, std::nullopt, false, true,
                      "xml/avatar: the catalogue resource is missing"},
        ResourceFault{"catalogue z", std::nullopt, "<parts>\n<a file=\"hair\" z=\"top\"/>\n</parts>", false,
                      false, "xml/avatar line 2: <a file=\"hair\">: z \"top\" is not a 32-bit integer"},
        ResourceFault{"catalogue duplicate", std::nullopt,
                      "<parts>\n<a file=\"hair\"/>\n<a file=\"hair\"/>\n</parts>", false, false,
                      "xml/avatar line 3: a second top-level layer with file \"hair\""},
        ResourceFault{"catalogue xml", std::nullopt, "<parts>\n<a file=\"hair\">\n</parts>", false, false,
                      "xml/avatar line 3: the XML does not parse"}),
    [](const ::testing::TestParamInfo<ResourceFault>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

} // namespace
