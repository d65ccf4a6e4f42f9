#include "avatar/AvatarFile.h"
#include "avatar/Layers.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/ColorUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

const RgbaColor kRed{1, 0, 0, 1};

// One layer of each colour class, each named so that a later class would match too if the order
// were wrong: "eyebrows" (eye before hair), "magichand" (extra before skin).
constexpr const char* kCatalogue = "<parts>\n"
                                   "  <layer file=\"background\" z=\"0\" colorize=\"true\"/>\n"
                                   "  <layer file=\"face\" z=\"1\" tag=\"skin\" colorize=\"true\"/>\n"
                                   "  <layer file=\"eyebrows\" z=\"2\" colorize=\"true\"/>\n"
                                   "  <layer file=\"lashes\" z=\"3\" tag=\"brow\"/>\n"
                                   "  <layer file=\"hair\" z=\"4\" nullable=\"true\" colorize=\"true\"/>\n"
                                   "  <layer file=\"magichand\" z=\"5\" colorize=\"true\"/>\n"
                                   "  <layer file=\"shirt\" z=\"6\" colorize=\"true\"/>\n"
                                   "</parts>\n";

struct Parts {
    const char* title;
    int count;
};
constexpr Parts kParts[] = {{"background", 4}, {"face", 3},      {"eyebrows", 3}, {"lashes", 3},
                            {"hair", 4},       {"magichand", 3}, {"shirt", 3}};

// Starts the scene on `catalogue` alone, with every part's picture and preview.
void StartOn(AvatarScene& scene, const char* catalogue, std::span<const Parts> parts) {
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue(catalogue);
    for (const Parts& layer : parts) {
        scene.catalogue.AddPictures(layer.title, layer.count);
        scene.catalogue.AddPreviews(layer.title, layer.count);
    }
    scene.Start();
}

RgbaColor Neighbor(RgbaColor color, float delta) {
    float h = 0, s = 0, v = 0;
    ColorUtils::RGBToHSV(color, h, s, v);
    h += delta;
    h = h > 1 ? h - 1 : h < 0 ? h + 1 : h;
    return ColorUtils::HSVToRGB(h, s, v);
}

RgbaColor Draw(Random& random, float m, float d) {
    float r = random.Range(0.0f, m);
    float g = random.Range(0.0f, m);
    float b = random.Range(0.0f, m);
    return {r + d, g + d, b + d, 1};
}

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv ToHsv(RgbaColor color) {
    Hsv hsv;
    ColorUtils::RGBToHSV(color, hsv.h, hsv.s, hsv.v);
    return hsv;
}

class LayersRandomTest : public ::testing::Test {
  protected:
    void SetUp() override { StartOn(scene, kCatalogue, kParts); }

    Layers& layers() { return scene.GetLayers(); }
    Layer& Get(const std::string& title) { return scene.LayerOf(title); }
    void RandomWithSeed(std::uint32_t seed) {
        scene.random.Reseed(seed);
        layers().RandomAvatar();
        scene.GetEngine().Step();
    }

    AvatarScene scene;
};

// What a second source with the seed gives when it replays the draws in their order: eye, skin,
// three bases, then per layer its part and, for an accent layer only, its accent.
struct Replay {
    RgbaColor eye, skin, accent;
    std::vector<Ids> parts;
};

Replay ReplayDraws(std::uint32_t seed) {
    Random random(seed);
    Replay replay;
    replay.eye = Draw(random, 1, 0);
    replay.skin = Draw(random, 0.4f, 0.4f);
    std::vector<RgbaColor> accents;
    for (RgbaColor base :
         {replay.skin, Draw(random, 0.5f, 0.5f), Draw(random, 0.5f, 0.5f), Draw(random, 0.5f, 0.5f)}) {
        for (float delta : {0.1f, -0.1f, 0.15f, -0.15f}) {
            accents.push_back(Neighbor(base, delta));
        }
    }
    for (const Parts& layer : kParts) {
        replay.parts.push_back({random.Range(layer.title == std::string("background") ? 2 : 0, layer.count)});
    }
    replay.accent = accents[static_cast<std::size_t>(random.Range(0, 16))];
    return replay;
}

TEST_F(LayersRandomTest, TheDrawsFollowOneFixedOrder) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        Replay replay = ReplayDraws(seed);
        RandomWithSeed(seed);
        for (std::size_t i = 0; i < std::size(kParts); ++i) {
            EXPECT_EQ(Get(kParts[i].title).GetCurrentParts(), replay.parts[i]) << kParts[i].title;
        }
        EXPECT_EQ(Get("eyebrows").GetColor("eyebrows"), replay.eye) << "an eye title wins over brow";
        EXPECT_EQ(Get("face").GetColor("skin"), replay.skin);
        EXPECT_EQ(Get("lashes").GetColor("brow"), Get("hair").GetColor("hair")) << "the tag brow takes hair";
        EXPECT_EQ(Get("shirt").GetColor("shirt"), replay.accent) << "seed " << seed;
        EXPECT_EQ(Get("shirt").GetImage()->color(), replay.accent) << "seed " << seed;
    }
}

TEST_F(LayersRandomTest, TheBackgroundNeverGetsItsFirstTwoPartsAndLockedPartsAreDrawn) {
    std::set<std::int32_t> backgrounds;
    std::set<std::int32_t> hairs;
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        RandomWithSeed(seed);
        backgrounds.insert(Get("background").GetCurrentParts().at(0));
        hairs.insert(Get("hair").GetCurrentParts().at(0));
    }
    EXPECT_EQ(backgrounds, (std::set<std::int32_t>{2, 3}));
    ASSERT_EQ(scene.Preferences().GetInt("unlocks-hair", 0), 2);
    EXPECT_EQ(hairs, (std::set<std::int32_t>{0, 1, 2, 3})) << "parts 2 and 3 are locked";
    EXPECT_FALSE(scene.Object("UnlockPanel").ActiveSelf());
}

TEST_F(LayersRandomTest, SkinChannelsAreMutedAndTheHairIsTheEyesHueNeighbour) {
    float lowest = 1;
    float highest = 0;
    int wrapped = 0;
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        RandomWithSeed(seed);
        RgbaColor skin = Get("face").GetColor("skin");
        lowest = std::min({lowest, skin.r, skin.g, skin.b});
        highest = std::max({highest, skin.r, skin.g, skin.b});
        EXPECT_EQ(skin.a, 1);

        Hsv eye = ToHsv(Get("eyebrows").GetColor("eyebrows"));
        Hsv hair = ToHsv(Get("hair").GetColor("hair"));
        EXPECT_NEAR(hair.s, eye.s, 1e-5) << "seed " << seed;
        EXPECT_NEAR(hair.v, eye.v, 1e-5) << "seed " << seed;
        if (eye.s * eye.v < 0.02f) {
            continue; // a near-grey has no meaningful hue
        }
        float turn = std::fmod(hair.h - eye.h + 2.0f, 1.0f);
        EXPECT_NEAR(turn, 0.1f, 1e-4) << "seed " << seed << ": hues " << eye.h << " and " << hair.h;
        wrapped += eye.h > 0.9f ? 1 : 0;
    }
    EXPECT_GE(lowest, 0.4f);
    EXPECT_LE(highest, 0.8f);
    EXPECT_LT(lowest, 0.45f) << "the whole range is drawn";
    EXPECT_GT(highest, 0.75f) << "the whole range is drawn";
    EXPECT_GT(wrapped, 0) << "some eye hue above 0.9 wrapped round";
}

TEST_F(LayersRandomTest, ExtraLayersAndTheBackgroundKeepTheColoursTheClearLeft) {
    layers().changeColor("magichand", kRed);
    layers().changeColor("background", kRed);
    RandomWithSeed(3);
    for (const char* title : {"magichand", "background"}) {
        EXPECT_EQ(Get(title).GetColor(title), RgbaColor::white) << title;
        EXPECT_EQ(Get(title).GetImage()->color(), RgbaColor::white) << title;
    }
}

TEST_F(LayersRandomTest, AskForAnInterstitialClosesTheMenuAndRefreshesTheGrid) {
    int updates = scene.link.updates;
    RandomWithSeed(1);
    EXPECT_EQ(scene.ads.interstitials, 1);
    EXPECT_FALSE(scene.Object("menuPanel").ActiveSelf());
    EXPECT_GT(scene.link.updates, updates);
}

// A random avatar sets every layer's visible flag for good: a nullable layer emptied afterwards is
// still saved, with an empty part list.
TEST_F(LayersRandomTest, AnEmptiedLayerIsStillSavedAfterARandomAvatar) {
    auto savedHair = [&]() -> std::optional<Ids> {
        EXPECT_TRUE(layers().SaveAvatar("").ok());
        Result<AvatarRecord> record = AvatarFile::Parse(*scene.ReadData("autoSave.avatar"));
        for (const AvatarLayerRecord& layer : record->layers) {
            if (layer.title == "hair") {
                return layer.parts;
            }
        }
        return std::nullopt;
    };
    EXPECT_EQ(savedHair(), std::nullopt) << "an empty optional layer is not saved at first";
    RandomWithSeed(5);
    Layer& hair = Get("hair");
    hair.SetPart(hair.GetCurrentParts().at(0));
    ASSERT_TRUE(hair.GetCurrentParts().empty());
    EXPECT_EQ(savedHair(), Ids{});
}

// The parts a random avatar shows are decoded together as it is made, not one by one at the draw.
TEST_F(LayersRandomTest, TheShownPartsAreDecodedAsTheAvatarIsMade) {
    layers().RandomAvatar();
    int shown = 0;
    for (const UiImage* image : layers().Object().GetComponentsInChildren<UiImage>()) {
        if (image->Enabled() && image->sprite()) {
            ++shown;
            EXPECT_TRUE(image->sprite()->texture()->IsDecoded()) << image->sprite()->name();
        }
    }
    EXPECT_GE(shown, 5);
}

// With no more than two parts the background draws from all of them; a layer without parts is left
// as the clear left it.
TEST(LayersRandomSmallTest, ASmallBackgroundDrawsAnyPartAndALayerWithoutPartsStaysEmpty) {
    AvatarScene scene;
    scene.catalogue.Clear();
    scene.catalogue.SetCatalogue("<parts>\n"
                                 "  <layer file=\"background\" z=\"0\"/>\n"
                                 "  <layer file=\"cape\" z=\"1\" nullable=\"true\"/>\n"
                                 "</parts>\n");
    scene.catalogue.AddPictures("background", 2);
    scene.catalogue.AddPreviews("background", 2);
    scene.Start();
    std::set<std::int32_t> drawn;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        scene.random.Reseed(seed);
        scene.GetLayers().RandomAvatar();
        drawn.insert(scene.LayerOf("background").GetCurrentParts().at(0));
        EXPECT_TRUE(scene.LayerOf("cape").GetCurrentParts().empty());
    }
    EXPECT_EQ(drawn, (std::set<std::int32_t>{0, 1}));
}

} // namespace

namespace {

// An accent layer ahead of other layers: its accent is drawn right after its part, before the next
// layer's part.
constexpr const char* kAccentFirstCatalogue = "<parts>\n"
                                              "  <layer file=\"background\" z=\"0\"/>\n"
                                              "  <layer file=\"cape\" z=\"1\" colorize=\"true\"/>\n"
                                              "  <layer file=\"boots\" z=\"2\" colorize=\"true\"/>\n"
                                              "  <layer file=\"hat\" z=\"3\"/>\n"
                                              "</parts>\n";
constexpr Parts kAccentFirstParts[] = {{"background", 5}, {"cape", 7}, {"boots", 6}, {"hat", 9}};

} // namespace

TEST(LayersRandomOrderTest, AnAccentIsDrawnRightAfterItsLayersPart) {
    AvatarScene scene;
    StartOn(scene, kAccentFirstCatalogue, kAccentFirstParts);
    std::set<std::pair<std::int32_t, std::int32_t>> distinct; // cape part, first accent index
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Random random(seed);
        (void)Draw(random, 1, 0); // the eyes: no eye layer here
        RgbaColor skin = Draw(random, 0.4f, 0.4f);
        std::vector<RgbaColor> accents;
        for (RgbaColor base :
             {skin, Draw(random, 0.5f, 0.5f), Draw(random, 0.5f, 0.5f), Draw(random, 0.5f, 0.5f)}) {
            for (float delta : {0.1f, -0.1f, 0.15f, -0.15f}) {
                accents.push_back(Neighbor(base, delta));
            }
        }
        std::int32_t background = random.Range(2, 5);
        std::int32_t cape = random.Range(0, 7);
        std::int32_t capeAccent = random.Range(0, 16);
        std::int32_t boots = random.Range(0, 6);
        std::int32_t bootsAccent = random.Range(0, 16);
        std::int32_t hat = random.Range(0, 9);
        distinct.insert({cape, capeAccent});

        scene.random.Reseed(seed);
        scene.GetLayers().RandomAvatar();
        EXPECT_EQ(scene.LayerOf("background").GetCurrentParts(), Ids{background}) << "seed " << seed;
        EXPECT_EQ(scene.LayerOf("cape").GetCurrentParts(), Ids{cape}) << "seed " << seed;
        EXPECT_EQ(scene.LayerOf("cape").GetColor("cape"), accents[static_cast<std::size_t>(capeAccent)])
            << "seed " << seed;
        EXPECT_EQ(scene.LayerOf("boots").GetCurrentParts(), Ids{boots}) << "seed " << seed;
        EXPECT_EQ(scene.LayerOf("boots").GetColor("boots"), accents[static_cast<std::size_t>(bootsAccent)])
            << "seed " << seed;
        EXPECT_EQ(scene.LayerOf("hat").GetCurrentParts(), Ids{hat}) << "seed " << seed;
    }
    EXPECT_GT(distinct.size(), 12u) << "the seeds give varied draws";
}
