#pragma once
// ScriptWriter: the text of a UI script line for a command, as ScriptParser reads it back; drivers
// that choose their commands as they go (the monkey) write the session down with it so that it can
// be replayed. Points keep two decimals, which the parser reads back to the same pixel.

#include "platform/driver/ScriptCommand.h"

#include <string>

class ScriptWriter {
  public:
    // One line, without its line feed.
    static std::string Line(const ScriptCommand& command);
    // A word as the parser reads it: quoted (with \" and \\) when it holds a space, a carriage
    // return, a quote, a backslash or a '#', or is empty.
    static std::string Word(const std::string& text);
};
