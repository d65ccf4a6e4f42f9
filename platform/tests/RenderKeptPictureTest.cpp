// A kept picture shows exactly what its draws give, is drawn afresh only when something that reaches
// into its area changes, and is forgotten when a frame leaves it out.
#include "platform/render/BlankRenderDevice.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRenderDevice.h"

#include "platform/base/Log.h"
#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kSide = 48;
constexpr uint64_t kPicture = 77;

TestPixels Gradient(int width, int height, uint8_t alpha) {
    TestPixels p{{}, width, height};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.bytes.insert(p.bytes.end(), {uint8_t(x * 41), uint8_t(y * 59), uint8_t((x + y) * 23), alpha});
        }
    }
    return p;
}

// A backdrop under the kept area, a stack of scaled half-transparent pictures inside it (one tinted,
// one hanging over its edge, so the area cuts it), and a panel over it drawn after.
struct Scene {
    Rect area{8, 8, 30, 30};
    DrawColor tint{1, 0.6f, 0.3f, 0.8f};
    bool withTop = true;
    bool topFirst = false;
    float underX = 0;     // a fill under the area's left edge
    float elsewhereX = 0; // a fill that never reaches the area
    float overX = 20;     // the panel drawn over the kept picture
};

class RenderKeptPictureTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        for (auto* device : {&cached, &plain}) {
            auto created = SdlRenderDevice::CreateHeadless(kSide, kSide);
            ASSERT_TRUE(created.ok()) << created.error();
            *device = std::move(created.value());
        }
    }
    void TearDown() override {
        cached.reset();
        plain.reset();
    }

    void Draw(RenderDevice& device, const Scene& scene, bool keep) {
        device.BeginFrame(kClear);
        const TextureHandle backdrop = device.Upload(back.Source(1));
        device.DrawImage(backdrop, backdrop.Bounds(), {0, 0, kSide, kSide});
        device.FillRect({scene.underX, 10, 12, 5}, {0, 1, 0, 1});
        device.FillRect({scene.elsewhereX, 42, 5, 5}, {1, 1, 0, 1});
        if (keep) {
            device.BeginKeptPicture(kPicture, scene.area);
        } else {
            device.PushClip(scene.area);
        }
        const TextureHandle bottom = device.Upload(low.Source(2, lowVersion));
        const TextureHandle top = device.Upload(high.Source(3));
        const auto drawTop = [&] {
            if (scene.withTop) {
                device.DrawImage(top, top.Bounds(), {20, 2, 25, 22}, scene.tint);
            }
        };
        if (scene.topFirst) {
            drawTop();
        }
        device.DrawImage(bottom, bottom.Bounds(), {9, 12, 27, 23});
        if (!scene.topFirst) {
            drawTop();
        }
        if (keep) {
            device.EndKeptPicture();
        } else {
            device.PopClip();
        }
        device.FillRect({scene.overX, 30, 6, 6}, {0, 0, 1, 0.5f});
        device.EndFrame();
    }

    // Draws the scene kept and plainly, and checks that both screens are the same.
    void ExpectSamePicture(const Scene& scene) {
        Draw(*cached, scene, true);
        Draw(*plain, scene, false);
        EXPECT_TRUE(ReadScreen(*cached).rgba == ReadScreen(*plain).rgba);
    }

    TestPixels back = Gradient(5, 4, 255), low = Gradient(4, 3, 150), high = Gradient(3, 5, 200);
    uint32_t lowVersion = 1;
    std::unique_ptr<SdlRenderDevice> cached, plain;
};

TEST_F(RenderKeptPictureTest, TheKeptPictureIsDrawnAgainOnlyWhenSomethingReachingIntoItsAreaChanges) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool composes;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a panel drawn over it moves", [](Scene& s) { s.overX = 24; }, false},
        {"a fill away from it moves", [](Scene& s) { s.elsewhereX = 3; }, false},
        {"a tint",
         [](Scene& s) {
             s.tint = {0.2f, 1, 1, 0.5f};
         },
         true},
        {"a picture left out", [](Scene& s) { s.withTop = false; }, true},
        {"the order", [](Scene& s) { s.topFirst = true; }, true},
        {"a size", [](Scene& s) { s.area.width = 31; }, true},
        {"a fill under it moves", [](Scene& s) { s.underX = 2; }, true},
    };
    for (bool partial : {true, false}) {
        cached->SetRedrawChangedRegionOnly(partial);
        plain->SetRedrawChangedRegionOnly(partial);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (partial ? ", changed region only" : ", whole frames"));
            ExpectSamePicture(Scene{});
            const int before = cached->KeptPictureCompositions(kPicture);
            EXPECT_GE(before, 1);
            Scene changed;
            c.change(changed);
            ExpectSamePicture(changed);
            EXPECT_EQ(cached->KeptPictureCompositions(kPicture), before + (c.composes ? 1 : 0));
        }
    }
}

TEST_F(RenderKeptPictureTest, ATextureGivenNewPixelsDrawsThePictureAfresh) {
    ExpectSamePicture(Scene{});
    const int before = cached->KeptPictureCompositions(kPicture);
    low = Gradient(4, 3, 90);
    lowVersion = 2;
    for (auto* device : {&cached, &plain}) {
        (*device)->Upload(low.Source(2, lowVersion)); // between frames, as a picture loads
    }
    ExpectSamePicture(Scene{});
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), before + 1);
}

TEST_F(RenderKeptPictureTest, APictureLeftOutOfAFrameIsForgottenAndDrawnAfreshWhenItReturns) {
    Draw(*cached, Scene{}, true);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 1);
    Scene moved;
    moved.overX = 24;
    Draw(*cached, moved, false);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 0);
    ExpectSamePicture(Scene{});
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 1);
}

// A last frame reads nothing back: a changed picture is drawn plainly and keeps its old key, so the
// next frame that keeps pictures draws it afresh; the pixels are the same throughout.
TEST_F(RenderKeptPictureTest, WithoutNewPicturesAChangedPictureIsDrawnPlainlyAndNotKept) {
    // Each frame differs from the one before somewhere, or it would be left out.
    Scene first, elsewhere, moved, tinted, tintedElsewhere;
    elsewhere.elsewhereX = 3;
    moved.overX = 24;
    tinted.tint = {0.2f, 1, 1, 0.5f};
    tintedElsewhere.tint = tinted.tint;
    tintedElsewhere.elsewhereX = 3;
    cached->SetKeepNewPictures(false);
    ExpectSamePicture(first);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 0);
    cached->SetKeepNewPictures(true);
    ExpectSamePicture(elsewhere);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 1);
    cached->SetKeepNewPictures(false);
    ExpectSamePicture(moved);
    ExpectSamePicture(tinted);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 1);
    cached->SetKeepNewPictures(true);
    ExpectSamePicture(tintedElsewhere);
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 2);
}

// Drawing every frame as it comes (nothing held back) leaves nothing out, and still draws the same.
TEST_F(RenderKeptPictureTest, FramesDrawnAsTheyComeDrawThePicturesSteps) {
    cached->SetSkipUnchangedFrames(false);
    ExpectSamePicture(Scene{});
    ExpectSamePicture(Scene{});
    EXPECT_EQ(cached->KeptPictureCompositions(kPicture), 0);
}

// A screen that keeps no pixels has nothing to read back: its pictures are drawn plainly, unsaid.
TEST_F(RenderKeptPictureTest, AScreenWithoutPixelsKeepsNoPictures) {
    LogCapture log;
    auto blank = BlankRenderDevice::Create(kSide, kSide);
    ASSERT_TRUE(blank.ok()) << blank.error();
    Draw(**blank, Scene{}, true);
    Scene moved;
    moved.overX = 24;
    Draw(**blank, moved, true);
    EXPECT_EQ((*blank)->KeptPictureCompositions(kPicture), 0);
    EXPECT_EQ((*blank)->FramesDrawn(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
