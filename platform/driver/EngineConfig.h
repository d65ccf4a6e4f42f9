#pragma once
// EngineConfig: what the engine's own options ask of a run (EngineOptions reads them): the screen,
// the clock, the folders, the device's answers and the random numbers. Absent optionals mean "the
// default of the mode": the program resolves them when it starts.

#include "platform/driver/PlatformInfo.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <string>

struct EngineConfig {
    bool showHelp = false;
    // No window, on the virtual clock.
    bool headless = false;
    // A UI script to run before quitting.
    std::optional<std::string> script;
    std::optional<std::string> resourcesDir;
    std::optional<std::string> dataDir;
    std::optional<PixelSize> screen;
    std::optional<float> dpi;
    // A language name as DeviceLanguage gives it ("German").
    std::optional<std::string> language;
    // Two upper-case letters.
    std::optional<std::string> region;
    RunningPlatform platform = RunningPlatform::Desktop;
    std::optional<std::uint32_t> seed;
};
