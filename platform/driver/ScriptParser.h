#pragma once
// ScriptParser: reads the line-based UI script language into commands. One command a line; words
// are separated by spaces, a word in double quotes may hold spaces (\" and \\ inside), and '#'
// outside quotes starts a comment. Paths are object names from a top-level object down, joined
// by '/'; points are screen pixels from the lower-left corner, y up.
//
// The commands, each form with its arguments and help, are the table of ScriptCommands
// (platform/driver/ScriptCommands.cpp); a command's reader there fills in its ScriptCommand.
//
// Errors carry the origin and line ("ui.script:3: ..."); every bad line is reported, one a line.

#include "platform/base/Result.h"
#include "platform/driver/ScriptCommand.h"

#include <optional>
#include <string>
#include <string_view>

class ScriptParser {
  public:
    static Result<Script> Parse(std::string_view text, std::string origin);
    // Reads and parses a script file.
    static Result<Script> ParseFile(const std::string& path);
    // The key of a script key name in any letter case (also "Enter", "Esc"); none when unknown.
    static std::optional<Key> KeyFromName(std::string_view name);
};
