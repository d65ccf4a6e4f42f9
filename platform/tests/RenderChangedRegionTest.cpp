// A frame that differs from the one on screen in a few steps redraws only the region those steps
// cover, over the kept picture, and that picture equals a whole redraw of the same frame.
#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRenderDevice.h"

#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kSide = 64;

// A picture whose every texel differs, so that any shift or rounding of a scaled draw shows.
TestPixels Gradient(int width, int height, uint8_t alpha) {
    TestPixels p{{}, width, height};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.bytes.insert(p.bytes.end(), {uint8_t(x * 37), uint8_t(y * 53), uint8_t((x + y) * 19), alpha});
        }
    }
    return p;
}

// What a frame draws: a scaled background over the whole screen, a panel, a scaled picture under a
// clip and a tinted half-transparent scaled picture; the cases below vary each. The changed regions
// cut the scaled pictures drawn before and after the change.
struct Scene {
    float panelX = 4;
    DrawColor panelColor{1, 0, 0, 1};
    Rect pictureTarget{30, 20, 21, 17};
    Rect clip{0, 0, 40, 30};
    DrawColor clear = kClear;
    bool glassOnTop = true;
    bool withGlass = true;
    uint32_t pictureVersion = 1;
};

class RenderChangedRegionTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        for (auto* device : {&partial, &whole}) {
            auto created = SdlRenderDevice::CreateHeadless(kSide, kSide);
            ASSERT_TRUE(created.ok()) << created.error();
            *device = std::move(created.value());
        }
        whole->SetRedrawChangedRegionOnly(false);
    }
    void TearDown() override {
        partial.reset();
        whole.reset();
    }

    void Draw(RenderDevice& device, const Scene& scene) {
        device.BeginFrame(scene.clear);
        const TextureHandle backdrop = device.Upload(background.Source(1));
        device.DrawImage(backdrop, backdrop.Bounds(), {0, 0, kSide, kSide});
        const auto glassDraw = [&] {
            if (scene.withGlass) {
                const TextureHandle texture = device.Upload(glass.Source(2));
                device.DrawImage(texture, texture.Bounds(), {10, 30, 25, 19}, {0.5f, 1, 0.8f, 0.9f});
            }
        };
        if (!scene.glassOnTop) {
            glassDraw();
        }
        device.FillRect({scene.panelX, 28, 9, 7}, scene.panelColor); // across the glass
        device.PushClip(scene.clip);
        const TextureHandle picture = device.Upload(photo.Source(3, scene.pictureVersion));
        device.DrawImage(picture, picture.Bounds(), scene.pictureTarget);
        device.PopClip();
        if (scene.glassOnTop) {
            glassDraw();
        }
        device.EndFrame();
    }

    TestPixels background = Gradient(7, 5, 255), glass = Gradient(3, 4, 140), photo = Gradient(6, 6, 255);
    std::unique_ptr<SdlRenderDevice> partial, whole;
};

TEST_F(RenderChangedRegionTest, AChangedFrameRedrawsItsChangedRegionOnlyAndMatchesAWholeRedraw) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        DeviceRect region; // from the top-left corner
    };
    const Case cases[] = {
        {"a panel moves", [](Scene& s) { s.panelX = 8; }, {4, 29, 13, 7}},
        {"a panel's colour",
         [](Scene& s) {
             s.panelColor = {0, 0, 1, 0.5f};
         },
         {4, 29, 9, 7}},
        {"a clip grows",
         [](Scene& s) {
             s.clip = {0, 0, kSide, kSide};
         },
         {30, 27, 21, 17}},
        {"a clip shrinks",
         [](Scene& s) {
             s.clip = {0, 0, 36, 30};
         },
         {30, 34, 10, 10}},
        {"a scaled picture moves by a pixel", [](Scene& s) { s.pictureTarget.x += 1; }, {30, 34, 10, 10}},
        {"a picture's new pixels", [](Scene& s) { s.pictureVersion = 2; }, {30, 34, 10, 10}},
        {"drawing order", [](Scene& s) { s.glassOnTop = false; }, {4, 15, 36, 29}},
        {"a picture left out", [](Scene& s) { s.withGlass = false; }, {10, 15, 25, 19}},
        {"the clear colour",
         [](Scene& s) {
             s.clear = {0, 0, 0, 1};
         },
         {0, 0, kSide, kSide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Draw(*partial, scene);
        Draw(*whole, scene);
        c.change(scene);
        if (scene.pictureVersion != 1) {
            partial->Upload(photo.Source(3, scene.pictureVersion));
            whole->Upload(photo.Source(3, scene.pictureVersion));
        }
        Draw(*partial, scene);
        Draw(*whole, scene);
        EXPECT_FALSE(partial->LastFrameSkipped());
        const DeviceRect region = partial->LastDrawnArea();
        if (c.region.width * c.region.height <= kSide * kSide * 3 / 4) {
            EXPECT_EQ(region, c.region);
        } else {
            EXPECT_EQ(region, (DeviceRect{0, 0, kSide, kSide})) << "a large region is drawn whole";
        }
        EXPECT_EQ(whole->LastDrawnArea(), (DeviceRect{0, 0, kSide, kSide}));
        const PixelImage kept = ReadScreen(*partial), redrawn = ReadScreen(*whole);
        ASSERT_EQ(kept.rgba.size(), redrawn.rgba.size());
        EXPECT_TRUE(kept.rgba == redrawn.rgba);
        // Back to the first scene, which again needs only the region drawn.
        partial->Upload(photo.Source(3, 1));
        whole->Upload(photo.Source(3, 1));
        Draw(*partial, Scene{});
        Draw(*whole, Scene{});
        EXPECT_TRUE(ReadScreen(*partial).rgba == ReadScreen(*whole).rgba);
    }
}

TEST_F(RenderChangedRegionTest, AnUnchangedFrameDrawsNothingAndAnInvalidatedOneDrawsWhole) {
    Draw(*partial, Scene{});
    EXPECT_EQ(partial->LastDrawnArea(), (DeviceRect{0, 0, kSide, kSide})) << "the first frame";
    Draw(*partial, Scene{});
    EXPECT_TRUE(partial->LastFrameSkipped());
    EXPECT_TRUE(partial->LastDrawnArea().Empty());
    partial->Invalidate();
    Scene moved;
    moved.panelX = 5;
    Draw(*partial, moved);
    EXPECT_EQ(partial->LastDrawnArea(), (DeviceRect{0, 0, kSide, kSide}));
}

// A clear that is not opaque blends with nothing on a whole redraw, which a fill of the region
// cannot copy: such frames are drawn whole.
TEST_F(RenderChangedRegionTest, AFrameWithATranslucentClearIsDrawnWhole) {
    const auto frame = [&](float x) {
        partial->BeginFrame({0.2f, 0.4f, 0.6f, 0.5f});
        partial->FillRect({x, 2, 3, 3}, {1, 0, 0, 1});
        partial->EndFrame();
    };
    frame(2);
    frame(3);
    EXPECT_EQ(partial->LastDrawnArea(), (DeviceRect{0, 0, kSide, kSide}));
}

} // namespace
