#pragma once
// AppCommandLine: the program's command line: the driver's options (CommandLine) and the program's
// own on top of them: a font folder, pictures queued for the gallery's picks, and screenshots taken
// in a real window. The program's options may stand anywhere among the others, with their value as
// the next argument or after '='.

#include "platform/Result.h"
#include "platform/driver/AppConfig.h"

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
    // The --help text: the driver's, with the program's options among them.
    static std::string Usage(std::string_view program);
};
