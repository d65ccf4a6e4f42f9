#include "platform/render/SdlRenderDevice.h"
#include "platform/render/SdlWindow.h"

#include "platform/tests/RenderTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A real SDL window (under the dummy video driver, which am_test selects) with the software renderer:
// the window path must give the headless pixels exactly.
class RenderWindowTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE); }
    void TearDown() override { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
};

TEST_F(RenderWindowTest, WindowedDeviceDrawsTheHeadlessPicture) {
    auto window = SdlWindow::Create({"render test", kWidth, kHeight, false, true});
    ASSERT_TRUE(window.ok()) << window.error();
    auto windowed = SdlRenderDevice::CreateForWindow(*window.value());
    ASSERT_TRUE(windowed.ok()) << windowed.error();
    auto headless = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(headless.ok()) << headless.error();
    EXPECT_TRUE(windowed.value()->Windowed());
    EXPECT_FALSE(headless.value()->Windowed());

    const ReferencePicture expected = DrawTestScene(*windowed.value());
    const PixelImage inWindow = ReadScreen(*windowed.value());
    windowed.value()->EndFrame();
    DrawTestScene(*headless.value());
    const PixelImage offscreen = ReadScreen(*headless.value());
    headless.value()->EndFrame();

    expected.ExpectMatches(inWindow);
    EXPECT_EQ(inWindow.rgba, offscreen.rgba);
}

// Batching renderers (GL, or any with batching on) read a texture's filter when the queued draws run.
TEST_F(RenderWindowTest, EachDrawKeepsItsOwnFilterWhenDrawsAreBatched) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    auto window = SdlWindow::Create({"batching", kWidth, kHeight, false, true});
    ASSERT_TRUE(window.ok()) << window.error();
    auto device = SdlRenderDevice::CreateForWindow(*window.value());
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    ASSERT_TRUE(device.ok()) << device.error();
    const TestPixels pair{{0, 0, 0, 255, 255, 255, 255, 255}, 2, 1};
    RenderDevice& d = *device.value();
    d.BeginFrame(kClear);
    const TextureHandle texture = d.Upload(pair.Source(5));
    d.DrawImage(texture, texture.Bounds(), {0, 0, 8, 1}, {}, Filter::Nearest);
    d.DrawImage(texture, texture.Bounds(), {0, 1, 8, 1}, {}, Filter::Linear);
    d.DrawImage(texture, texture.Bounds(), {0, 2, 8, 1}, {}, Filter::Nearest);
    const PixelImage screen = ReadScreen(d);
    d.EndFrame();
    int blended = 0;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(screen.Pixel(x, 0)[0], x < 4 ? 0 : 255) << x;
        EXPECT_EQ(screen.Pixel(x, 2)[0], x < 4 ? 0 : 255) << x;
        blended += screen.Pixel(x, 1)[0] > 0 && screen.Pixel(x, 1)[0] < 255;
    }
    EXPECT_GE(blended, 2);
}

TEST_F(RenderWindowTest, WindowTakesTitleIconAndSizeInPixels) {
    auto window = SdlWindow::Create({"first", 30, 20, true, true});
    ASSERT_TRUE(window.ok()) << window.error();
    SdlWindow& w = *window.value();
    w.SetTitle("second");
    EXPECT_STREQ(SDL_GetWindowTitle(w.Native()), "second");
    const TestPixels icon = Solid(4, 4, kRed);
    EXPECT_TRUE(w.SetIcon(icon.Source(0)).ok());
    EXPECT_FALSE(w.SetIcon({0, 0, 4, 4, 4, nullptr, 16, false}).ok());

    EXPECT_EQ(w.SizeInPixels(), (PixelSize{30, 20}));
    const ScreenMapping mapping = w.Mapping();
    EXPECT_EQ(mapping.pixelWidth, 30);
    EXPECT_EQ(mapping.pixelHeight, 20);
    EXPECT_EQ(mapping.pixelsPerPointX, 1.0f);

    auto device = SdlRenderDevice::CreateForWindow(w);
    ASSERT_TRUE(device.ok()) << device.error();
    device.value()->Resize(24, 16); // the window follows, and the screen follows the window
    EXPECT_EQ(w.SizeInPixels(), (PixelSize{24, 16}));
    device.value()->BeginFrame(kClear);
    EXPECT_EQ(device.value()->ScreenSize(), (PixelSize{24, 16}));
    device.value()->EndFrame();
}

// A real X11 window under Xvfb with the software renderer gives the headless pixels as well. The
// check runs this test program again inside xvfb-run, where the same test draws; leak checks
// are off in the child because the X libraries keep memory of their own.
constexpr const char* kXvfbChild = "AM_RENDER_XVFB_CHILD";

// The child's half: draw in the X11 window and headless, and compare.
void DrawInX11WindowAndCompare() {
    {
        auto window = SdlWindow::Create({"xvfb", kWidth, kHeight, false, false});
        ASSERT_TRUE(window.ok()) << window.error();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        auto windowed = SdlRenderDevice::CreateForWindow(*window.value());
        ASSERT_TRUE(windowed.ok()) << windowed.error();
        ASSERT_EQ(windowed.value()->RendererName(), "software");
        auto headless = SdlRenderDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(headless.ok()) << headless.error();

        const ReferencePicture expected = DrawTestScene(*windowed.value());
        const PixelImage inWindow = ReadScreen(*windowed.value());
        windowed.value()->EndFrame();
        DrawTestScene(*headless.value());
        const PixelImage offscreen = ReadScreen(*headless.value());
        headless.value()->EndFrame();
        expected.ExpectMatches(inWindow);
        EXPECT_EQ(inWindow.rgba, offscreen.rgba);
    }
    SDL_Quit();
}

TEST(RenderXvfbTest, SoftwareX11WindowGivesTheHeadlessPixels) {
    if (std::getenv(kXvfbChild) != nullptr) {
        DrawInX11WindowAndCompare();
        return;
    }
    if (std::system("{ command -v xvfb-run && command -v Xvfb && command -v xauth; } >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        std::string("env ") + kXvfbChild +
        "=1 SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" +
        self + "' --gtest_filter=RenderXvfbTest.SoftwareX11WindowGivesTheHeadlessPixels";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

} // namespace
