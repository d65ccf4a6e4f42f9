// A frame that draws exactly what is on screen is neither drawn nor presented; every change to what
// a frame draws (a colour, a place, a texture's pixels, the screen) draws it again.
#include "platform/render/RenderDevice.h"
#include "platform/render/SdlRenderDevice.h"

#include "platform/tests/HeadlessDeviceTest.h"
#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

class RenderFrameSkipTest : public HeadlessDeviceTest {
  protected:
    // One whole frame; true when the device drew it.
    bool Frame(const std::function<void()>& draw) {
        device->BeginFrame(kClear);
        draw();
        device->EndFrame();
        return !device->LastFrameSkipped();
    }

    void DrawRedAndBlue() {
        device->FillRect({0, 0, 2, 2}, {1, 0, 0, 1});
        device->DrawImage(device->Upload(blue.Source(1, 1)), {0, 0, 1, 1}, {4, 0, 3, 3});
    }

    TestPixels red = Solid(1, 1, kRed), blue = Solid(1, 1, kBlue), green = Solid(1, 1, kGreen);
};

TEST_F(RenderFrameSkipTest, AnUnchangedFrameIsLeftOutAndTheScreenKeepsItsPicture) {
    EXPECT_TRUE(Frame([&] { DrawRedAndBlue(); }));
    const PixelImage drawn = ReadScreen(*device);
    EXPECT_FALSE(Frame([&] { DrawRedAndBlue(); }));
    EXPECT_FALSE(Frame([&] { DrawRedAndBlue(); }));
    EXPECT_EQ(device->FramesDrawn(), 1u);
    EXPECT_EQ(device->FramesSkipped(), 2u);
    const PixelImage kept = ReadScreen(*device);
    EXPECT_EQ(kept.rgba, drawn.rgba);
    EXPECT_EQ(PixelAt(kept, 0, 0), kRed);
    EXPECT_EQ(PixelAt(kept, 5, 1), kBlue);
}

TEST_F(RenderFrameSkipTest, EveryChangeToWhatAFrameDrawsDrawsItAgain) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int x, y;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"a fill's colour",
         [&] {
             device->FillRect({0, 0, 2, 2}, {0, 1, 0, 1});
         },
         0, 0, kGreen},
        {"a fill's place",
         [&] {
             device->FillRect({10, 0, 2, 2}, {1, 0, 0, 1});
         },
         10, 0, kRed},
        {"a texture's new version",
         [&] {
             device->DrawImage(device->Upload(green.Source(1, 2)), {0, 0, 1, 1}, {4, 0, 3, 3});
         },
         5, 1, kGreen},
        {"a tint",
         [&] {
             device->DrawImage(device->Upload(blue.Source(1, 1)), {0, 0, 1, 1}, {4, 0, 3, 3}, {0, 0, 0, 1});
         },
         5, 1, Rgba8{0, 0, 0, 255}},
        {"a clip",
         [&] {
             device->PushClip({0, 0, 1, 1});
             device->FillRect({0, 0, 2, 2}, {1, 0, 0, 1});
             device->PopClip();
         },
         1, 1, kClearBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame([&] { DrawRedAndBlue(); });
        EXPECT_TRUE(Frame(c.draw));
        EXPECT_EQ(PixelAt(ReadScreen(*device), c.x, c.y), c.expected);
    }
}

// New pixels given between frames (a new version, or a texture forgotten and made again under the
// same id and version, perhaps at the same address) are drawn by an otherwise equal frame.
TEST_F(RenderFrameSkipTest, ATextureGivenNewPixelsBetweenFramesIsDrawn) {
    const auto drawFive = [&] { device->DrawImage({5, 1, 1}, {0, 0, 1, 1}, {0, 0, 4, 4}); };
    device->Upload(red.Source(5, 1));
    Frame(drawFive);
    device->Upload(green.Source(5, 2));
    EXPECT_TRUE(Frame(drawFive));
    EXPECT_EQ(PixelAt(ReadScreen(*device), 1, 1), kGreen);
    device->Forget(5);
    device->Upload(blue.Source(5, 2));
    EXPECT_TRUE(Frame(drawFive));
    EXPECT_EQ(PixelAt(ReadScreen(*device), 1, 1), kBlue);
    EXPECT_FALSE(Frame(drawFive));
}

// Draws wait until the frame is compared; a texture replaced in between must not change them.
TEST_F(RenderFrameSkipTest, DrawsBeforeATextureChangesInTheFrameKeepItsOldPixels) {
    device->BeginFrame(kClear);
    device->DrawImage(device->Upload(red.Source(9, 1)), {0, 0, 1, 1}, {0, 0, 2, 2});
    device->DrawImage(device->Upload(blue.Source(9, 2)), {0, 0, 1, 1}, {2, 0, 2, 2});
    device->Forget(9);
    device->FillRect({4, 0, 2, 2}, {0, 1, 0, 1});
    device->EndFrame();
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(PixelAt(screen, 0, 0), kRed);
    EXPECT_EQ(PixelAt(screen, 2, 0), kBlue);
    EXPECT_EQ(PixelAt(screen, 4, 0), kGreen);
}

TEST_F(RenderFrameSkipTest, AResizeAnInvalidationOrSkippingOffDrawsTheSameFrame) {
    Frame([&] { DrawRedAndBlue(); });
    device->Invalidate();
    EXPECT_TRUE(Frame([&] { DrawRedAndBlue(); }));
    EXPECT_FALSE(Frame([&] { DrawRedAndBlue(); }));

    device->SetSkipUnchangedFrames(false);
    EXPECT_TRUE(Frame([&] { DrawRedAndBlue(); }));
    EXPECT_TRUE(Frame([&] { DrawRedAndBlue(); }));
    device->SetSkipUnchangedFrames(true);
    EXPECT_FALSE(Frame([&] { DrawRedAndBlue(); }));

    device->Resize(kWidth * 2, kHeight);
    EXPECT_TRUE(Frame([&] { DrawRedAndBlue(); }));
    const PixelImage screen = ReadScreen(*device);
    EXPECT_EQ(screen.width, kWidth * 2);
    EXPECT_EQ(PixelAt(screen, 0, 0), kRed);
    EXPECT_EQ(PixelAt(screen, 5, 1), kBlue);
}

// Reading the pixels inside a frame that is left out still gives the frame's picture.
TEST_F(RenderFrameSkipTest, PixelsReadInsideALeftOutFrameAreThatFramesPicture) {
    Frame([&] { DrawRedAndBlue(); });
    device->BeginFrame(kClear);
    DrawRedAndBlue();
    const PixelImage screen = ReadScreen(*device);
    device->EndFrame();
    EXPECT_TRUE(device->LastFrameSkipped());
    EXPECT_EQ(PixelAt(screen, 0, 0), kRed);
    EXPECT_EQ(PixelAt(screen, 5, 1), kBlue);
    EXPECT_EQ(PixelAt(screen, 12, 8), kClearBytes);
}

} // namespace
