#include "avatar/Layer.h"
#include "avatar/tests/support/AvatarScene.h"

#include "platform/base/Log.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

const RgbaColor kRed{1, 0, 0, 1};
const RgbaColor kBlue{0, 0, 1, 1};
const RgbaColor kGreen{0, 1, 0, 1};

class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override { scene.Start(); }

    Layer& Get(const std::string& title) { return scene.LayerOf(title); }
    static std::vector<std::string> ImageNames(const Layer& layer) {
        std::vector<std::string> names;
        for (const UiImage* image : layer.GetImages()) {
            names.push_back(image->Object().Name());
        }
        return names;
    }

    AvatarScene scene;
};

TEST_F(LayerTest, APartImageIsNamedTintedSizedAndPlacedByTheSizesTable) {
    Layer& hair = Get("hair");
    hair.SetPart(2);
    ASSERT_EQ(hair.GetImages().size(), 1u);
    UiImage& image = *hair.GetImage();
    EXPECT_EQ(image.Object().Name(), "hair_2");
    EXPECT_EQ(image.Object().Parent(), hair.GetContainer());
    EXPECT_TRUE(image.Object().ActiveInHierarchy());
    EXPECT_TRUE(image.Enabled());
    EXPECT_EQ(image.color(), RgbaColor::white);
    EXPECT_EQ(hair.GetImagesLinks().at(2), &image);
    // Native size, and the picture's right and top edges at the sizes entry's distances from the
    // right and top edges of the 1024 frame.
    const LayoutRect& layout = image.Object().Layout();
    EXPECT_EQ(layout.sizeDelta(), (Vec2{TestCatalogue::kWidth, TestCatalogue::kHeight}));
    SizesEntry entry = TestCatalogue::EntryOf(2);
    EXPECT_EQ(layout.anchoredPosition(),
              (Vec2{-static_cast<float>(entry[1]), -static_cast<float>(entry[2])}));
    Rect world = layout.WorldRect();
    EXPECT_FLOAT_EQ(world.xMax(), 1024.0f - static_cast<float>(entry[1]));
    EXPECT_FLOAT_EQ(world.yMax(), 1024.0f - static_cast<float>(entry[2]));
}

TEST_F(LayerTest, AMultiselectLayerTogglesUpToFourParts) {
    Layer& acc = Get("acc");
    for (std::int32_t part : {0, 1, 2, 3, 4}) {
        acc.SetPart(part);
    }
    EXPECT_EQ(acc.GetCurrentParts(), (Ids{0, 1, 2, 3})) << "a fifth part is ignored";
    EXPECT_EQ(ImageNames(acc), (std::vector<std::string>{"acc_0", "acc_1", "acc_2", "acc_3"}));
    acc.SetPart(1);
    acc.SetPart(-1);
    acc.SetPart(4);
    EXPECT_EQ(acc.GetCurrentParts(), (Ids{0, 2, 3, 4}));
    EXPECT_EQ(ImageNames(acc), (std::vector<std::string>{"acc_0", "acc_2", "acc_3", "acc_4"}));
    EXPECT_EQ(acc.GetImagesLinks().count(1), 0u);
}

TEST_F(LayerTest, ANullableLayerSwapsThePictureInItsImageAndDeselectsTheSamePart) {
    Layer& hair = Get("hair");
    hair.SetPart(1);
    UiImage* image = hair.GetImage();
    hair.SetPart(3);
    EXPECT_EQ(hair.GetCurrentParts(), (Ids{3}));
    ASSERT_EQ(hair.GetImage(), image) << "a replaced part reuses its image";
    EXPECT_EQ(image->Object().Name(), "hair_1") << "the image keeps the name of its first picture";
    EXPECT_EQ(image->sprite()->name(), "hair_3");
    SizesEntry entry = TestCatalogue::EntryOf(3);
    EXPECT_EQ(image->Object().Layout().anchoredPosition(),
              (Vec2{-static_cast<float>(entry[1]), -static_cast<float>(entry[2])}));
    EXPECT_EQ(hair.GetImagesLinks().count(1), 0u);

    hair.SetPart(3);
    EXPECT_TRUE(hair.GetCurrentParts().empty());
    EXPECT_TRUE(hair.GetImages().empty());
    EXPECT_TRUE(image->Object().IsDestroyed());
    EXPECT_FALSE(hair.isVisible());
}

TEST_F(LayerTest, AMandatoryLayerIgnoresNegativeIdsAndReappliesItsPart) {
    Layer& body = Get("body");
    ASSERT_EQ(body.GetCurrentParts(), (Ids{0}));
    for (std::int32_t id : {-1, -7, Layer::kCustomPart}) {
        body.SetPart(id);
        EXPECT_EQ(body.GetCurrentParts(), (Ids{0})) << id;
    }
    body.SetPart(0);
    EXPECT_EQ(body.GetCurrentParts(), (Ids{0}));
    EXPECT_EQ(SpriteNames(body), (std::vector<std::string>{"body_0"}));
}

TEST_F(LayerTest, APartWithoutAPictureRemovesThePreviousOneButIsRecorded) {
    Layer& body = Get("body");
    body.SetPart(9);
    EXPECT_EQ(body.GetCurrentParts(), (Ids{9}));
    EXPECT_TRUE(body.GetImages().empty());
    EXPECT_TRUE(body.GetImagesLinks().empty());
    body.SetPart(1);
    EXPECT_EQ(body.GetCurrentParts(), (Ids{1}));
    EXPECT_EQ(SpriteNames(body), (std::vector<std::string>{"body_1"}));
}

TEST(LayerSizesTest, APictureWithoutASizesEntryIsReportedAndNotShown) {
    AvatarScene scene;
    scene.catalogue.AddPictureWithoutEntry("hair", 7);
    scene.Start();
    Layer& hair = scene.LayerOf("hair");
    LogCapture log;
    hair.SetPart(7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "images/hair_7 has no entry \"hair_7\""));
    EXPECT_TRUE(hair.GetImages().empty());
    EXPECT_EQ(hair.GetCurrentParts(), (Ids{7}));
}

TEST_F(LayerTest, AParentHandsEveryPartNumberToItsChildren) {
    Layer& eyes = Get("eyes");
    ASSERT_EQ(eyes.GetChildsCount(), 2u);
    EXPECT_TRUE(eyes.GetImages().empty());
    EXPECT_EQ(eyes.GetContainer(), nullptr) << "a parent has no container";
    eyes.SetPart(2);
    EXPECT_EQ(eyes.GetCurrentParts(), (Ids{2}));
    EXPECT_EQ(SpriteNames(Get("eyewhite")), (std::vector<std::string>{"eyewhite_2"}));
    EXPECT_EQ(SpriteNames(Get("pupil")), (std::vector<std::string>{"pupil_2"}));
    EXPECT_TRUE(eyes.GetImages().empty());
    EXPECT_TRUE(eyes.isVisible());

    eyes.SetPart(2);
    EXPECT_TRUE(Get("eyewhite").GetImages().empty());
    EXPECT_TRUE(Get("pupil").GetImages().empty());
    EXPECT_FALSE(eyes.isVisible());
}

TEST_F(LayerTest, ColoursGoByTagOrByPictureName) {
    Layer& acc = Get("acc");
    acc.SetPart(2);
    acc.SetPart(5);
    acc.SetColor("acc_5", kBlue);
    EXPECT_EQ(acc.GetImagesLinks().at(5)->color(), kBlue);
    EXPECT_EQ(acc.GetImagesLinks().at(2)->color(), RgbaColor::white) << "only the image of that name";
    EXPECT_EQ(acc.GetColor("acc_5"), kBlue);

    acc.SetColor("acc", kGreen);
    EXPECT_EQ(acc.GetImagesLinks().at(5)->color(), kGreen) << "the layer's tag tints every image";
    EXPECT_EQ(acc.GetImagesLinks().at(2)->color(), kGreen);

    // Shown again later, each part takes its own colour first, else the tag's.
    acc.SetPart(5);
    acc.SetPart(5);
    acc.SetPart(1);
    EXPECT_EQ(acc.GetImagesLinks().at(5)->color(), kBlue);
    EXPECT_EQ(acc.GetImagesLinks().at(1)->color(), kGreen);

    Layer& hair = Get("hair");
    hair.SetColor("skin", kRed);
    EXPECT_EQ(hair.Colors().count("skin"), 0u) << "a layer that matches neither way stores nothing";

    Get("eyes").SetColor("iris", kRed);
    EXPECT_EQ(Get("pupil").GetColor("iris"), kRed) << "a parent passes the call on";
    EXPECT_EQ(Get("eyes").Colors().count("iris"), 0u);
}

TEST_F(LayerTest, ClearKeepsTheMandatoryPartAndResetGoesBackToPartZero) {
    Layer& body = Get("body");
    body.SetPart(1);
    body.SetColor("skin", kRed);
    body.Clear();
    EXPECT_EQ(body.GetCurrentParts(), (Ids{1}));
    EXPECT_EQ(body.GetColor("skin"), RgbaColor::white);
    EXPECT_EQ(body.GetImage()->color(), RgbaColor::white);
    body.Reset();
    EXPECT_EQ(body.GetCurrentParts(), (Ids{0}));
    EXPECT_EQ(SpriteNames(body), (std::vector<std::string>{"body_0"}));

    Layer& acc = Get("acc");
    acc.SetPart(1);
    acc.SetPart(3);
    acc.SetColor("acc_3", kBlue);
    acc.Clear();
    EXPECT_TRUE(acc.GetCurrentParts().empty());
    EXPECT_TRUE(acc.GetImages().empty());
    EXPECT_TRUE(acc.GetImagesLinks().empty());
    EXPECT_EQ(acc.GetColor("acc_3"), kBlue) << "per-part colours stay";

    Layer& eyes = Get("eyes");
    eyes.SetPart(1);
    eyes.Reset();
    EXPECT_TRUE(eyes.GetCurrentParts().empty());
    EXPECT_TRUE(Get("pupil").GetImages().empty());
}

TEST_F(LayerTest, VisibilityFollowsTheFlagsTheImagesAndTheChildren) {
    EXPECT_TRUE(Get("body").isVisible()) << "a mandatory layer always counts";
    Get("body").SetPart(9);
    EXPECT_TRUE(Get("body").isVisible());
    Layer& hair = Get("hair");
    EXPECT_FALSE(hair.isVisible());
    hair.ChangeVisible(true);
    EXPECT_TRUE(hair.isVisible());
    hair.ChangeVisible(false);
    hair.SetPart(0);
    EXPECT_TRUE(hair.isVisible());
    Get("eyes").SetPart(9); // no picture: the children show nothing
    EXPECT_FALSE(Get("eyes").isVisible());
}

TEST_F(LayerTest, TextCountsAndUnlocking) {
    EXPECT_EQ(Get("acc").ToString(), "acc (6)");
    EXPECT_EQ(Get("eyes").ToString(), "eyes (3)");
    EXPECT_EQ(Get("eyewhite").ToString(), "eyewhite (0)") << "children have no previews";
    Get("acc").UnlockAll();
    EXPECT_EQ(scene.Preferences().GetInt("unlocks-acc", -1), 6);
    EXPECT_EQ(Get("acc").GetUnlockedImagesCount(), 3) << "the in-memory count stays";
}

TEST_F(LayerTest, ACustomPictureNeedsAnImageToShowIn) {
    auto picture = std::make_shared<Texture>(4, 4);
    Status shown = Get("hair").SetCustomImage(picture);
    EXPECT_FALSE(shown.ok());
    EXPECT_EQ(Get("hair").GetCustomImage(), nullptr);

    Layer& background = Get("background");
    ASSERT_TRUE(background.SetCustomImage(picture).ok());
    EXPECT_EQ(background.GetCurrentParts(), (Ids{Layer::kCustomPart}));
    EXPECT_EQ(background.GetImagesLinks(),
              (std::map<std::int32_t, UiImage*>{{Layer::kCustomPart, background.GetImage()}}))
        << "the picture's image is linked to its id alone";
    EXPECT_EQ(background.GetCustomImage()->texture(), picture);
    EXPECT_EQ(background.GetImage()->Object().Name(), "background_0");
}

} // namespace
