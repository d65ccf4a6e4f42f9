#pragma once
// CommandLine: reads the program's arguments into an AppConfig. Options take their value as the
// next argument or after '=' ("--screen 1080x1920", "--screen=1080x1920"). A bad value or an
// unknown option is an error naming it, which the program prints before exiting with status 2.

#include "platform/Result.h"
#include "platform/driver/AppConfig.h"

#include <string>
#include <string_view>
#include <vector>

class CommandLine {
  public:
    // Exit status for a command line the program cannot run.
    static constexpr int kUsageError = 2;

    // The arguments after the program's name.
    static Result<AppConfig> Parse(const std::vector<std::string_view>& args);
    static Result<AppConfig> Parse(int argc, const char* const* argv);
    // The --help text.
    static std::string Usage(std::string_view program);
};
