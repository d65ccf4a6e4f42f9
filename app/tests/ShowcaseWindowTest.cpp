// The showcase in a real X11 window under Xvfb (software renderer) gives the pixels of the headless
// screenshot at the same size: the program is run twice, `screenshot` headless and
// `screenshot --window` inside xvfb-run, and the two PNG files are compared pixel for pixel.

#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef AM_APP_PROGRAM
#error "AM_APP_PROGRAM names the avatar-maker program under test"
#endif

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Levels a colour channel may differ by; alpha is not compared. The software renderer draws the same
// pixels into the headless screen and into the window, so none.
constexpr int kTolerance = 0;

int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Result<Texture> ReadPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ImageCodec::DecodeImage(bytes, path);
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool Near(RgbaColor a, RgbaColor b) {
    const Color32 x = Color32::From(a), y = Color32::From(b);
    return std::abs(x.r - y.r) <= kTolerance && std::abs(x.g - y.g) <= kTolerance &&
           std::abs(x.b - y.b) <= kTolerance;
}

// Where the two pictures differ: how many pixels, and the first one (from the top-left corner).
std::string Differences(const Texture& a, const Texture& b) {
    const std::vector<RgbaColor> pa = a.GetPixels(), pb = b.GetPixels();
    int count = 0;
    std::string first;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (!Near(pa[i], pb[i])) {
            if (count++ == 0) {
                const int x = int(i) % a.width(), y = a.height() - 1 - int(i) / a.width();
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return count == 0 ? ""
                      : std::to_string(count) + " pixels differ by more than " + std::to_string(kTolerance) +
                            " levels," + first;
}

TEST(ShowcaseWindowTest, TheWindowUnderXvfbShowsTheHeadlessScreenshot) {
    if (RunShell("{ command -v xvfb-run && command -v Xvfb && command -v xauth; } >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("am-showcase-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string program = std::string("'") + AM_APP_PROGRAM + "'";
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const std::string common = " --showcase --screen " + size + " --dpi 160 --seed 1 --frames 10";
    const std::string headless = "env SDL_VIDEODRIVER=dummy " + program + " screenshot --out '" +
                                 (dir / "headless.png").string() + "' --data-dir '" +
                                 (dir / "headless").string() + "'" + common + " 2>&1";
    // Leak checks are off in the window: the X libraries keep memory of their own. The server
    // number starts away from other tests' so parallel runs do not race for the same display.
    const std::string window =
        "env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
        std::to_string(200 + ::getpid() % 500) + " -s '-screen 0 1280x1024x24' " + program +
        " screenshot --window --out '" + (dir / "window.png").string() + "' --data-dir '" +
        (dir / "window").string() + "'" + common + " 2>&1";
    ASSERT_EQ(RunShell(headless), 0) << headless;
    ASSERT_EQ(RunShell(window), 0) << window;

    const std::string log = ReadText((dir / "window" / "avatar-maker.log").string());
    EXPECT_NE(log.find("Window screen " + size), std::string::npos) << log;
    EXPECT_NE(log.find("Renderer software"), std::string::npos) << log;
    auto fromWindow = ReadPng((dir / "window.png").string());
    auto fromHeadless = ReadPng((dir / "headless.png").string());
    ASSERT_TRUE(fromWindow.ok()) << fromWindow.error();
    ASSERT_TRUE(fromHeadless.ok()) << fromHeadless.error();
    EXPECT_EQ(fromWindow->width(), kWidth);
    EXPECT_EQ(fromWindow->height(), kHeight);
    ASSERT_EQ(fromHeadless->width(), fromWindow->width());
    ASSERT_EQ(fromHeadless->height(), fromWindow->height());
    EXPECT_EQ(Differences(*fromWindow, *fromHeadless), "");
    std::filesystem::remove_all(dir);
}

} // namespace
