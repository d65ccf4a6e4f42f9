#include "platform/driver/ScriptParser.h"

#include "platform/driver/TextValues.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr int kDefaultDragFrames = 10;
constexpr int kMaxFrames = 1000000;
constexpr double kMaxWaitSeconds = 24 * 3600;

using Words = std::vector<std::string>;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Splits a line into words; a quoted word keeps its spaces. Stops at a '#' outside quotes.
Result<Words> SplitWords(std::string_view line) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    ++i;
                }
                word += line[i];
            }
            if (i >= line.size()) {
                return MakeError("a quoted text has no closing quote");
            }
            ++i;
            words.push_back(std::move(word));
        } else {
            const size_t end = line.find_first_of(" \t", i);
            words.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return words;
}

Status Arity(const Words& words, size_t least, size_t most, std::string_view usage) {
    if (words.size() < least || words.size() > most) {
        return MakeError("usage: " + std::string(usage));
    }
    return Status::Ok();
}

Result<float> Coordinate(const std::string& word) {
    auto value = TextValues::Number(word);
    if (!value) {
        return MakeError("'" + word + "' is not a number");
    }
    // A double beyond the float range (1e39) would become infinity once narrowed.
    const auto coordinate = static_cast<float>(*value);
    if (!std::isfinite(coordinate)) {
        return MakeError("'" + word + "' is too large for a coordinate");
    }
    return coordinate;
}

Result<int> FrameCount(const std::string& word, int least) {
    auto value = TextValues::Integer(word);
    if (!value || *value < least || *value > kMaxFrames) {
        return MakeError("'" + word + "' is not a frame count from " + std::to_string(least) + " to " +
                         std::to_string(kMaxFrames));
    }
    return int(*value);
}

Status ReadWait(const std::string& word, ScriptCommand& command) {
    std::string_view amount = word;
    if (amount.ends_with('f')) {
        auto frames = FrameCount(std::string(amount.substr(0, amount.size() - 1)), 0);
        if (!frames) {
            return MakeError("wait: " + frames.error());
        }
        command.op = ScriptOp::WaitFrames;
        command.frames = frames.value();
        return Status::Ok();
    }
    if (amount.ends_with('s')) {
        amount.remove_suffix(1);
    }
    auto seconds = TextValues::Number(amount);
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds) {
        return MakeError("wait: '" + word + "' is not a duration like 1.5s, 10f or 0.3");
    }
    command.op = ScriptOp::WaitSeconds;
    command.seconds = *seconds;
    return Status::Ok();
}

Status ReadPoints(const Words& words, ScriptCommand& command, bool drag) {
    float values[4] = {};
    const size_t count = drag ? 4 : 2;
    for (size_t i = 0; i < count; ++i) {
        auto value = Coordinate(words[i + 1]);
        if (!value) {
            return MakeError(words[0] + ": " + value.error());
        }
        values[i] = value.value();
    }
    command.from = {values[0], values[1]};
    command.to = {values[2], values[3]};
    return Status::Ok();
}

Status ReadDrag(const Words& words, ScriptCommand& command) {
    if (Status status = ReadPoints(words, command, true); !status) {
        return status;
    }
    command.frames = kDefaultDragFrames;
    if (words.size() == 6) {
        auto frames = FrameCount(words[5], 1);
        if (!frames) {
            return MakeError("drag: " + frames.error());
        }
        command.frames = frames.value();
    }
    return Status::Ok();
}

Status ReadCheck(const Words& words, ScriptCommand& command) {
    const std::string kind = words.size() > 1 ? words[1] : "";
    if ((kind == "active" || kind == "inactive") && words.size() == 3) {
        command.op = kind == "active" ? ScriptOp::CheckActive : ScriptOp::CheckInactive;
        command.path = words[2];
        return Status::Ok();
    }
    if (kind == "text" && words.size() == 4) {
        command.op = ScriptOp::CheckText;
        command.path = words[2];
        command.text = words[3];
        return Status::Ok();
    }
    return MakeError("usage: check active PATH | check inactive PATH | check text PATH \"TEXT\"");
}

// Reads the arguments of a command whose op is already set.
Status ReadArguments(const Words& words, ScriptCommand& command) {
    switch (command.op) {
    case ScriptOp::Tap:
        return Arity(words, 2, 2, "tap PATH");
    case ScriptOp::TapAt:
        if (Status status = Arity(words, 3, 3, "tapxy X Y"); !status) {
            return status;
        }
        return ReadPoints(words, command, false);
    case ScriptOp::Drag:
        if (Status status = Arity(words, 5, 6, "drag X1 Y1 X2 Y2 [FRAMES]"); !status) {
            return status;
        }
        return ReadDrag(words, command);
    case ScriptOp::Scroll: {
        if (Status status = Arity(words, 3, 3, "scroll PATH DY"); !status) {
            return status;
        }
        auto amount = Coordinate(words[2]);
        if (!amount) {
            return MakeError("scroll: " + amount.error());
        }
        command.amount = amount.value();
        return Status::Ok();
    }
    case ScriptOp::PressKey: {
        if (Status status = Arity(words, 2, 2, "key NAME"); !status) {
            return status;
        }
        auto key = ScriptParser::KeyFromName(words[1]);
        if (!key) {
            return MakeError("key: unknown key '" + words[1] + "'");
        }
        command.key = *key;
        return Status::Ok();
    }
    case ScriptOp::WaitSeconds:
        if (Status status = Arity(words, 2, 2, "wait 1.5s | wait 10f | wait 0.3"); !status) {
            return status;
        }
        return ReadWait(words[1], command);
    case ScriptOp::Resize: {
        if (Status status = Arity(words, 2, 2, "resize WxH"); !status) {
            return status;
        }
        auto size = TextValues::Size(words[1]);
        if (!size) {
            return MakeError("resize: '" + words[1] + "' is not a size like 1920x1080");
        }
        command.width = size->width;
        command.height = size->height;
        return Status::Ok();
    }
    case ScriptOp::Screenshot:
        return Arity(words, 2, 2, "screenshot FILE");
    case ScriptOp::CheckActive:
        return ReadCheck(words, command);
    case ScriptOp::GalleryPick:
        if (words.size() != 3 || words[1] != "pick") {
            return MakeError("usage: gallery pick FILE");
        }
        command.text = words[2];
        return Status::Ok();
    case ScriptOp::Ad:
        if (words.size() != 2 ||
            (words[1] != "complete" && words[1] != "skip" && words[1] != "close" && words[1] != "tap")) {
            return MakeError("usage: ad complete|skip|close|tap");
        }
        command.text = words[1];
        return Status::Ok();
    default:
        return Arity(words, 1, 1, words[0]);
    }
}

const std::array<std::pair<std::string_view, ScriptOp>, 13> kCommands{{
    {"tap", ScriptOp::Tap},
    {"tapxy", ScriptOp::TapAt},
    {"drag", ScriptOp::Drag},
    {"scroll", ScriptOp::Scroll},
    {"key", ScriptOp::PressKey},
    {"wait", ScriptOp::WaitSeconds},
    {"resize", ScriptOp::Resize},
    {"pause", ScriptOp::Pause},
    {"resume", ScriptOp::Resume},
    {"screenshot", ScriptOp::Screenshot},
    {"check", ScriptOp::CheckActive},
    {"gallery", ScriptOp::GalleryPick},
    {"ad", ScriptOp::Ad},
}};

Result<ScriptCommand> ParseCommand(const Words& words, int line) {
    ScriptCommand command;
    command.line = line;
    bool known = words[0] == "quit";
    for (const auto& [name, op] : kCommands) {
        if (words[0] == name) {
            command.op = op;
            known = true;
        }
    }
    if (!known) {
        return MakeError("unknown command '" + words[0] + "'");
    }
    if (Status status = ReadArguments(words, command); !status) {
        return MakeError(status.error());
    }
    if (command.op == ScriptOp::Tap || command.op == ScriptOp::Scroll) {
        command.path = words[1];
    } else if (command.op == ScriptOp::Screenshot) {
        command.text = words[1];
    }
    return command;
}

} // namespace

Result<Script> ScriptParser::Parse(std::string_view text, std::string origin) {
    Script script{std::move(origin), {}};
    std::string errors;
    auto fail = [&](int line, const std::string& message) {
        errors += (errors.empty() ? "" : "\n") + script.origin + ":" + std::to_string(line) + ": " + message;
    };
    int line = 0;
    for (size_t start = 0; start <= text.size();) {
        ++line;
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        auto words = SplitWords(content);
        if (!words) {
            fail(line, words.error());
            continue;
        }
        if (words->empty()) {
            continue; // a blank or comment line
        }
        auto command = ParseCommand(*words, line);
        if (!command) {
            fail(line, command.error());
            continue;
        }
        script.commands.push_back(std::move(command.value()));
    }
    if (!errors.empty()) {
        return MakeError(errors);
    }
    return script;
}

Result<Script> ScriptParser::ParseFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return MakeError("cannot read the script " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

std::optional<Key> ScriptParser::KeyFromName(std::string_view name) {
    static const std::array<std::pair<std::string_view, Key>, 12> named{{
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"space", Key::Space},
        {"backspace", Key::Backspace},
        {"tab", Key::Tab},
        {"delete", Key::Delete},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
    }};
    const std::string lower = Lower(name);
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return Key(int(Key::A) + (lower[0] - 'a'));
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return Key(int(Key::Digit0) + (lower[0] - '0'));
    }
    for (const auto& [known, key] : named) {
        if (known == lower) {
            return key;
        }
    }
    return std::nullopt;
}
