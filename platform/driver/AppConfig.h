#pragma once
// AppConfig: how the program was asked to run, as the command line gives it (see CommandLine).
// Absent optionals mean "the default of the mode": the app resolves them when it starts.

#include "platform/driver/PlatformInfo.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <string>

struct AppConfig {
    bool showHelp = false;
    // No window, on the virtual clock.
    bool headless = false;
    // A UI script to run before quitting.
    std::optional<std::string> script;
    // The screenshot command: the file to write, after this many frames.
    std::optional<std::string> screenshotOut;
    int screenshotFrames = 10;

    std::optional<std::string> resourcesDir;
    std::optional<std::string> dataDir;
    std::optional<std::string> galleryDir;
    std::optional<PixelSize> screen;
    std::optional<float> dpi;
    // A language name as DeviceLanguage gives it ("German").
    std::optional<std::string> language;
    // Two upper-case letters.
    std::optional<std::string> region;
    RunningPlatform platform = RunningPlatform::Desktop;
    bool devHost = false;
    std::optional<std::uint32_t> seed;

    // The screenshot command always runs headless.
    bool Headless() const { return headless || screenshotOut.has_value(); }
};
