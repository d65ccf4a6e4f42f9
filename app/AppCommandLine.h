#pragma once
// AppCommandLine: the program's command line: the engine's options (EngineOptions) and the program's
// own in one table (OptionTable): the screenshot, export and monkey commands and their options, the
// gallery, the desktop stand-ins' modes, a font folder, pictures queued for the gallery's picks,
// screenshots taken in a real window and the widget showcase. A bad value or an unknown option is an
// error naming it, which the program prints before exiting with status 2.

#include "app/AppConfig.h"
#include "platform/base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AppOptions {
    AppConfig config;
    // The fonts' folder (files by their names); none: the system fonts through fontconfig.
    std::optional<std::string> fontsDir;
    // Picture files the gallery's next picks take, in this order.
    std::vector<std::string> picks;
    // The screenshot command draws in a window instead of headless.
    bool windowScreenshot = false;
    // Shows the widget showcase instead of the editor.
    bool showcase = false;
};

class AppCommandLine {
  public:
    // The arguments after the program's name.
    static Result<AppOptions> Parse(const std::vector<std::string_view>& args);
    static Result<AppOptions> Parse(int argc, const char* const* argv);
    // Every option the program reads, the engine's and its own.
    static std::vector<std::string> OptionNames();
    // The --help text.
    static std::string Usage(std::string_view program);
};
