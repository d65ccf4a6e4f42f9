// The catalogue the app ships with, as the build renders it into <build dir>/resources.

#include "avatar/CatalogueReader.h"
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kResources = AM_BINARY_DIR "/resources";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HasPicture(const std::string& title, std::int32_t part) {
    return std::filesystem::exists(kResources / ("images/" + title + "_" + std::to_string(part) + ".png"));
}

// Previews p/<title>_0, _1 ... up to the first gap.
std::int32_t CountPreviews(const std::string& title) {
    std::int32_t count = 0;
    while (std::filesystem::exists(kResources / ("p/" + title + "_" + std::to_string(count) + ".png"))) {
        ++count;
    }
    return count;
}

std::vector<std::string> ErrorsOf(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

class BuiltInCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kResources / "xml/avatar.xml")) << "build the resources target";
        scene.resourceFolder = kResources;
        scene.Start();
        ASSERT_TRUE(scene.GetLayers().IsLoaded());
    }

    LogCapture log;
    AvatarScene scene;
};

TEST_F(BuiltInCatalogueTest, EveryLayerLoadsWithAllItsPartsAndTheDefaultsShow) {
    Result<std::vector<CatalogueEntry>> entries =
        CatalogueReader::Parse(ReadFile(kResources / "xml/avatar.xml"), "xml/avatar");
    ASSERT_TRUE(entries.ok()) << entries.error();
    std::vector<std::string> expected;
    for (const CatalogueEntry& entry : *entries) {
        expected.push_back(entry.title);
    }
    std::vector<std::string> loaded;
    for (const auto& layer : scene.GetLayers().layersDictionary()) {
        loaded.push_back(layer->GetTitle());
        EXPECT_GT(layer->Size(), 0) << layer->GetTitle();
        EXPECT_EQ(layer->Size(), CountPreviews(layer->GetTitle())) << layer->GetTitle();
    }
    EXPECT_EQ(loaded, expected);
    EXPECT_GT(scene.LayerOf("background").Size(), 2) << "the random avatar leaves out two backgrounds";

    for (const Layer* leaf : scene.GetLayers().loadedParts()) {
        if (leaf->isNullable()) {
            continue;
        }
        EXPECT_EQ(leaf->GetCurrentParts(), std::vector<std::int32_t>{0}) << leaf->GetTitle();
        EXPECT_EQ(leaf->GetImages().size(), 1u) << leaf->GetTitle();
        EXPECT_NE(Layers::paddings.Find(leaf->GetTitle() + "_0"), nullptr) << leaf->GetTitle();
    }
    EXPECT_EQ(ErrorsOf(log), std::vector<std::string>{});
}

// A part drawn on a parent shows on the children that have a picture for it, and at least one has.
TEST_F(BuiltInCatalogueTest, RandomAvatarsShowAPictureOnEveryLayer) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        scene.random.Reseed(seed);
        scene.GetLayers().RandomAvatar();
        for (const auto& layer : scene.GetLayers().layersDictionary()) {
            std::vector<std::int32_t> parts = layer->GetCurrentParts();
            ASSERT_EQ(parts.size(), 1u) << layer->GetTitle() << ", seed " << seed;
            std::vector<const Layer*> leaves;
            for (const auto& child : layer->GetChilds()) {
                leaves.push_back(child.get());
            }
            if (leaves.empty()) {
                leaves.push_back(layer.get());
            }
            int shown = 0;
            for (const Layer* leaf : leaves) {
                bool pictured = HasPicture(leaf->GetTitle(), parts[0]);
                EXPECT_EQ(leaf->GetImagesLinks().count(parts[0]), pictured ? 1u : 0u)
                    << leaf->GetTitle() << "_" << parts[0];
                shown += pictured ? 1 : 0;
            }
            EXPECT_GT(shown, 0) << layer->GetTitle() << "_" << parts[0] << " has no picture";
        }
        scene.GetEngine().Step();
    }
    EXPECT_EQ(ErrorsOf(log), std::vector<std::string>{});
}

} // namespace
