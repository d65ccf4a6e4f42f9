#pragma once
// SystemOpener: hands a file to the desktop's opener (xdg-open), as a phone hands a picture to the
// share sheet. The program is started with an argument vector, never through a shell, and detached
// (started from a short-lived child), so the app neither waits for it nor leaves a zombie behind.

#include "platform/base/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SystemOpener {
  public:
    static constexpr std::string_view kOpener = "xdg-open";

    // The first executable file `name` in the folders of a PATH-style list; none when absent.
    static std::optional<std::string> FindProgram(std::string_view name, std::string_view searchPath);
    // Starts `program` (a path) with the arguments; fails when the start fails. The program's own
    // exit status is not waited for.
    static Status Launch(const std::string& program, const std::vector<std::string>& arguments);
    // Finds the opener on the process's PATH and starts it on the file.
    static Status Open(const std::string& file);
};
