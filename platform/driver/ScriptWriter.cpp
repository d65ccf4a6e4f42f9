#include "platform/driver/ScriptWriter.h"

#include "platform/driver/ScriptParser.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

std::string Number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", value);
    std::string out(text.data());
    while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) {
        const bool dot = out.back() == '.';
        out.pop_back();
        if (dot) {
            break;
        }
    }
    return out == "-0" ? "0" : out;
}

std::string Point(Vec2 point) {
    return Number(point.x) + " " + Number(point.y);
}

std::string KeyName(Key key) {
    static const std::array<std::string_view, 10> named = {"Escape", "Return", "Space", "Backspace", "Tab",
                                                           "Delete", "Left",   "Right", "Up",        "Down"};
    for (std::string_view name : named) {
        if (ScriptParser::KeyFromName(name) == key) {
            return std::string(name);
        }
    }
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const std::string name(1, c);
        if (ScriptParser::KeyFromName(name) == key) {
            return name;
        }
    }
    return "Unknown";
}

} // namespace

std::string ScriptWriter::Word(const std::string& text) {
    // A carriage return is quoted too: the reader drops one that ends a line, as Windows line ends.
    if (!text.empty() && text.find_first_of(" \t\r\"\\#") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string ScriptWriter::Line(const ScriptCommand& c) {
    switch (c.op) {
    case ScriptOp::Tap:
        return "tap " + Word(c.path);
    case ScriptOp::TapAt:
        return "tapxy " + Point(c.from);
    case ScriptOp::Drag:
        return "drag " + Point(c.from) + " " + Point(c.to) + " " + std::to_string(c.frames);
    case ScriptOp::Scroll:
        return "scroll " + Word(c.path) + " " + Number(c.amount);
    case ScriptOp::PressKey:
        return "key " + KeyName(c.key);
    case ScriptOp::WaitSeconds:
        return "wait " + Number(c.seconds) + "s";
    case ScriptOp::WaitFrames:
        return "wait " + std::to_string(c.frames) + "f";
    case ScriptOp::Resize:
        return "resize " + std::to_string(c.width) + "x" + std::to_string(c.height);
    case ScriptOp::Pause:
        return "pause";
    case ScriptOp::Resume:
        return "resume";
    case ScriptOp::Screenshot:
        return "screenshot " + Word(c.text);
    case ScriptOp::CheckActive:
        return "check active " + Word(c.path);
    case ScriptOp::CheckInactive:
        return "check inactive " + Word(c.path);
    case ScriptOp::CheckText:
        return "check text " + Word(c.path) + " " + Word(c.text);
    case ScriptOp::GalleryPick:
        return "gallery pick " + Word(c.text);
    case ScriptOp::Ad:
        return "ad " + c.text;
    case ScriptOp::Quit:
        return "quit";
    }
    return "quit";
}
