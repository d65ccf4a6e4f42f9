#pragma once
// ScriptParser: reads the line-based UI script language into commands. One command a line; words
// are separated by spaces, a word in double quotes may hold spaces (\" and \\ inside), and '#'
// outside quotes starts a comment. Paths are object names from a top-level object down, joined
// by '/'; points are screen pixels from the lower-left corner, y up.
//
//   tap PATH                        tap the centre of the object's rectangle
//   tapxy X Y                       tap a screen point
//   drag X1 Y1 X2 Y2 [FRAMES]       press, move over FRAMES frames (default 10), release
//   scroll PATH DY                  turn the wheel DY notches over the object (positive: up)
//   key NAME                        press and release a key (Escape, S, Return, Space, Left, 7 ...)
//   wait 1.5s | wait 10f | wait 0.3 wait seconds (s, or no suffix) or frames (f)
//   resize WxH                      change the screen size
//   pause | resume                  the app goes to the background and comes back
//   screenshot FILE                 write the next frame as a PNG
//   check active PATH | check inactive PATH | check text PATH "TEXT"
//   gallery pick FILE               the next gallery pick returns this picture
//   ad complete|skip|close|tap      end, skip, close or tap the test ad on screen
//   quit                            end the script here
//
// Errors carry the origin and line ("ui.script:3: ..."); every bad line is reported, one a line.

#include "platform/Result.h"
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
