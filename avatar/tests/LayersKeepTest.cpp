#include "avatar/AvatarFile.h"
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

// The avatar's file entries by title and its colours by tag, as the automatic file has them.
struct Saved {
    std::map<std::string, Ids> parts;
    std::map<std::string, RgbaColor> colors;
};

Saved Read(AvatarScene& scene) {
    EXPECT_TRUE(scene.GetLayers().SaveAvatar("").ok());
    Result<AvatarRecord> record = AvatarFile::Parse(scene.ReadData("autoSave.avatar").value_or(""));
    EXPECT_TRUE(record) << "the automatic file reads back";
    Saved saved;
    if (record) {
        for (const AvatarLayerRecord& layer : record->layers) {
            saved.parts[layer.title] = layer.parts;
        }
        for (const AvatarColorRecord& color : record->colors) {
            saved.colors[color.tag] = color.color;
        }
    }
    return saved;
}

class LayersKeepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        scene.Start();
        layers().UnlockAll();
    }
    void TearDown() override { Log::SetQuiet(false); }
    Layers& layers() { return scene.GetLayers(); }

    AvatarScene scene;
};

TEST_F(LayersKeepTest, WithNothingKeptTheRandomAvatarIsDrawForDrawTheUsualOne) {
    AvatarScene plain;
    plain.Start();
    // Keeping and releasing a layer leaves nothing kept.
    layers().SetKept("hair", true);
    layers().SetKept("hair", false);
    ASSERT_TRUE(layers().KeptLayers().empty());
    for (int i = 0; i < 5; ++i) {
        layers().RandomAvatar();
        plain.GetLayers().RandomAvatar();
        EXPECT_EQ(layers().AvatarText(), plain.GetLayers().AvatarText()) << "avatar " << i;
    }
}

TEST_F(LayersKeepTest, KeptLayersKeepTheirEntriesAndEveryColourTagTheyUse) {
    layers().changeLayer("hair");
    layers().ChangePart(2);
    layers().changeLayer("ears");
    layers().ChangePart(1);
    layers().changeColor("hair", {0.2f, 0.3f, 0.4f, 1});
    layers().changeColor("skin", {0.9f, 0.6f, 0.5f, 1});
    layers().SetKept("hair", true);
    // Ears share the skin tag with the body: the body changes, the skin colour may not.
    layers().SetKept("ears", true);
    const Saved before = Read(scene);
    bool otherLayersChanged = false;
    for (int i = 0; i < 20; ++i) {
        layers().RandomAvatar();
        Saved after = Read(scene);
        ASSERT_EQ(after.parts.at("hair"), before.parts.at("hair"));
        ASSERT_EQ(after.parts.at("ears"), before.parts.at("ears"));
        ASSERT_EQ(after.colors.at("hair"), before.colors.at("hair"));
        ASSERT_EQ(after.colors.at("skin"), before.colors.at("skin"));
        otherLayersChanged |= after.parts.at("background") != before.parts.at("background") ||
                              after.parts.at("body") != before.parts.at("body") ||
                              after.colors.at("iris") != before.colors.at("iris");
    }
    EXPECT_TRUE(otherLayersChanged) << "the layers that are not kept are still drawn";
    EXPECT_EQ(scene.LayerOf("body").GetColor("skin"), before.colors.at("skin"))
        << "a layer sharing a kept tag shows the kept colour";
}

TEST_F(LayersKeepTest, AnUnknownTitleIsNotKept) {
    layers().SetKept("wings", true);
    EXPECT_TRUE(layers().KeptLayers().empty());
}

} // namespace
