#pragma once
// ScriptCommand: one line of a UI script, parsed. Script: the commands of one file, with the name
// that failure messages start with. The language is described with ScriptParser.

#include "platform/Geometry.h"
#include "platform/input/Key.h"

#include <string>
#include <vector>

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
    int width = 0, height = 0;
};

struct Script {
    std::string origin; // the file name, for messages
    std::vector<ScriptCommand> commands;
};
