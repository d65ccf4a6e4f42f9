// The built-in catalogue, as the build renders it: random avatars made by the app's own random
// button and drawn by the export's composition, with every part's pixels checked against the
// places its layer allows on that avatar's head, ears and body.

#include "tools/content/PartFit.h"
#include "tools/content/RandomAvatarSource.h"

#include "avatar/Layer.h"
#include "avatar/Layers.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kResources = AM_BINARY_DIR "/resources";
constexpr std::uint32_t kSeed = 1;
constexpr int kAvatars = 32;

class BuiltInFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Result<std::unique_ptr<RandomAvatarSource>> opened = RandomAvatarSource::Open(kResources, kSeed);
        ASSERT_TRUE(opened.ok()) << opened.error() << " (build the resources target)";
        source = std::move(*opened);
    }
    void TearDown() override {
        source.reset();
        Log::SetQuiet(false);
    }

    std::unique_ptr<RandomAvatarSource> source;
};

} // namespace

TEST_F(BuiltInFitTest, EveryLeafLayerOtherThanTheReferencesHasAPlace) {
    std::set<std::string> ruled;
    for (const FitRule& rule : PartFit::BuiltInRules()) {
        ruled.insert(rule.leaf);
    }
    for (const Layer* leaf : source->GetLayers().loadedParts()) {
        const std::string& title = leaf->GetTitle();
        if (title == "background" || title == "head" || title == "body") {
            continue;
        }
        EXPECT_TRUE(ruled.count(title)) << title << " is drawn but has no place to check";
    }
}

TEST_F(BuiltInFitTest, RandomAvatarsDrawEveryPartWithinItsPlace) {
    std::map<std::string, Misfit> worst; // by "leaf_part"
    std::map<std::string, int> drawn;    // how many avatars showed each leaf
    for (int avatar = 0; avatar < kAvatars; ++avatar) {
        source->Next();
        Result<Texture> background = source->ComposeBackground();
        ASSERT_TRUE(background.ok()) << background.error();
        std::vector<AvatarLeaf> leaves = source->Leaves();
        std::map<std::string, Coverage> coverage;
        std::map<std::string, std::int32_t> parts;
        for (size_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i].title == "background" || leaves[i].part < 0) {
                continue;
            }
            Result<Texture> with = source->ComposeLeaf(i);
            ASSERT_TRUE(with.ok()) << leaves[i].title << "_" << leaves[i].part << ": " << with.error();
            coverage[leaves[i].title] = PartFit::Difference(*background, *with);
            parts[leaves[i].title] = leaves[i].part;
            drawn[leaves[i].title] += coverage[leaves[i].title].Count() > 0 ? 1 : 0;
        }
        for (const Misfit& misfit : PartFit::Check(coverage, parts, PartFit::BuiltInRules())) {
            std::string key = misfit.leaf + "_" + std::to_string(misfit.part);
            Misfit& kept = worst[key];
            if (misfit.pixels > kept.pixels) {
                kept = misfit;
            }
        }
    }
    std::ostringstream report;
    for (const auto& [key, misfit] : worst) {
        report << key << ": " << misfit.pixels << " pixels outside, up to " << misfit.farthest << " px\n";
    }
    EXPECT_TRUE(worst.empty()) << report.str();
    // The check looked at something: the face layers drew on every avatar.
    for (const char* leaf : {"head", "body", "mouth", "nose", "brows", "eyelid"}) {
        EXPECT_EQ(drawn[leaf], kAvatars) << leaf;
    }
}
