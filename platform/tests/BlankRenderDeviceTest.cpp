// The screen of runs that never look at it: frames and textures as on any device, no pixels.
#include "platform/render/BlankRenderDevice.h"

#include "platform/tests/RenderTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(BlankRenderDeviceTest, TakesFramesAndTexturesButHasNoPixelsToRead) {
    EXPECT_FALSE(BlankRenderDevice::Create(0, 10));
    auto created = BlankRenderDevice::Create(30, 20);
    ASSERT_TRUE(created) << created.error();
    BlankRenderDevice& device = *created.value();
    EXPECT_EQ(device.ScreenSize(), (PixelSize{30, 20}));

    const TestPixels blue = Solid(2, 2, kBlue);
    const auto frame = [&] {
        device.BeginFrame(kClear);
        device.FillRect({0, 0, 5, 5}, {1, 0, 0, 1});
        device.DrawImage(device.Upload(blue.Source(1)), {0, 0, 2, 2}, {5, 5, 4, 4});
        device.EndFrame();
    };
    frame();
    frame();
    EXPECT_EQ(device.UploadCount(), 1);
    EXPECT_TRUE(device.LastFrameSkipped()) << "an unchanged frame is left out here too";

    device.Resize(10, 5);
    EXPECT_EQ(device.ScreenSize(), (PixelSize{10, 5}));
    frame();
    EXPECT_EQ(device.UploadCount(), 2) << "a new screen takes its textures again";

    const auto path = std::filesystem::temp_directory_path() / "am-blank-screen.png";
    Status saved = device.SaveScreenshot(path.string());
    ASSERT_FALSE(saved);
    EXPECT_THAT(saved.error(), ::testing::HasSubstr("this screen keeps no pixels"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
