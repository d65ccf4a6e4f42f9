#pragma once
// ScriptCommand: one line of a UI script, parsed. Script: the commands of one file, with the name
// that failure messages start with. ScriptCommandSpec: one form of a command in the table of the
// language (ScriptCommands), which the parser and the runner both follow.

#include "platform/base/Geometry.h"
#include "platform/base/Result.h"
#include "platform/input/Key.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ScriptRunner;

enum class ScriptOp {
    Tap,           // path
    TapAt,         // from
    Drag,          // from, to, frames
    Scroll,        // path, amount (wheel notches, positive scrolls up)
    PressKey,      // key
    WaitSeconds,   // seconds
    WaitFrames,    // frames
    Resize,        // width, height
    Pause,         //
    Resume,        //
    Screenshot,    // text: the file
    CheckActive,   // path
    CheckInactive, // path
    CheckText,     // path, text: the expected text
    GalleryPick,   // text: the picture file
    Ad,            // text: complete, skip, close or tap
    Quit,          //
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0; // 1-based line in the script
    std::string path;
    std::string text;
    Vec2 from, to;
    float amount = 0;
    double seconds = 0;
    int frames = 0;
    Key key = Key::Unknown;
    std::vector<Key> heldKeys; // held down around `key`, in this order
    int width = 0, height = 0;
};

struct Script {
    std::string origin; // the file name, for messages
    std::vector<ScriptCommand> commands;
};

using ScriptWords = std::vector<std::string>;

struct ScriptCommandSpec {
    ScriptOp op;
    std::string_view name;  // the command word
    std::string_view usage; // the form, as the help shows it
    std::string_view help;
    // Reads the words of a line (the command word first) into `command`, whose op it may change
    // to another form of the same word; an error names what is wrong.
    Status (*read)(const ScriptWords& words, ScriptCommand& command);
    // Plays the command.
    void (*run)(ScriptRunner& runner, const ScriptCommand& command);
};

namespace ScriptCommands {
// Every form of every command, in the order the help lists them.
std::span<const ScriptCommandSpec> All();
// The first form of a command word, or null.
const ScriptCommandSpec* Named(std::string_view name);
// The form that plays an op.
const ScriptCommandSpec& Of(ScriptOp op);
} // namespace ScriptCommands
