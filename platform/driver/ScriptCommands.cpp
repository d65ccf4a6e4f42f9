/*
 * Turns the words of one script line into a filled ScriptCommand and ties each command form to the
 * function that plays it, through one constant table. The parser looks up a row by its word with
 * Named and calls the row's reader, which checks the word count, converts the arguments and may
 * switch the op to another form of the same word. The runner later looks up the row by that final
 * op with Of and calls its run function, so a reader must leave the op that matches the fields it
 * filled. Bad input comes back as an error text, to which the parser adds file and line.
 */
#include "platform/driver/ScriptCommand.h"

#include "platform/driver/ScriptParser.h"
#include "platform/driver/ScriptRunner.h"
#include "platform/driver/TextValues.h"

#include <array>
#include <cmath>

namespace {

constexpr int kDefaultDragFrames = 10;
// Upper limit for both `wait 10f` and the FRAMES of a drag. It also keeps an accepted count well
// inside an int.
constexpr int kMaxFrames = 1000000;
constexpr double kMaxWaitSeconds = 24 * 3600;

// The counts include the command word itself, so `drag X1 Y1 X2 Y2 [FRAMES]` is 5 to 6 words.
// Readers call this before they index into `words`; without it a short line would read past the
// end of the vector.
Status Arity(const ScriptWords& words, size_t least, size_t most, std::string_view usage) {
    if (words.size() < least || words.size() > most) {
        return MakeError("usage: " + std::string(usage));
    }
    return Status::Ok();
}

// Also reads the wheel notches of `scroll`, so an amount there has the same finite float range as
// a point.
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

// `least` is 0 for a wait, which may run no frame, and 1 for a drag, which needs at least one
// move. Both ends are accepted.
Result<int> FrameCount(const std::string& word, int least) {
    auto value = TextValues::Integer(word);
    if (!value || *value < least || *value > kMaxFrames) {
        return MakeError("'" + word + "' is not a frame count from " + std::to_string(least) + " to " +
                         std::to_string(kMaxFrames));
    }
    // The range check above has to come first: it is what makes this conversion to int lossless.
    return int(*value);
}

// The last letter picks the form: `10f` becomes WaitFrames with 10 frames, while `1.5s` and `0.3`
// become WaitSeconds with 1.5 and 0.3. Both forms arrive with the op of the first `wait` row, so
// the op is set here in either case.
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
    // Zero is a valid wait, and so is exactly 24 hours (86400 seconds); a longer or negative one
    // is refused.
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds) {
        return MakeError("wait: '" + word + "' is not a duration like 1.5s, 10f or 0.3");
    }
    command.op = ScriptOp::WaitSeconds;
    command.seconds = *seconds;
    return Status::Ok();
}

// Expects the caller to have checked the word count, as it reads words[1] to words[4] for a drag
// and words[1] to words[2] for a tap. For `tapxy 100 200` the last two values stay 0, so `from` is
// (100, 200) and `to` is (0, 0), which the tap does not use.
Status ReadPoints(const ScriptWords& words, ScriptCommand& command, bool drag) {
    float values[4] = {};
    const size_t count = drag ? 4 : 2;
    for (size_t i = 0; i < count; ++i) {
        auto value = Coordinate(words[i + 1]);
        if (!value) {
            // The command word goes in front because `tapxy` and `drag` share this code.
            return MakeError(words[0] + ": " + value.error());
        }
        values[i] = value.value();
    }
    command.from = {values[0], values[1]};
    command.to = {values[2], values[3]};
    return Status::Ok();
}

Status ReadDrag(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = ReadPoints(words, command, true); !status) {
        return status;
    }
    command.frames = kDefaultDragFrames;
    // Six words means that FRAMES was given: `drag 0 0 100 0 5` moves over 5 frames, and without
    // the 5 the default of 10 stays.
    if (words.size() == 6) {
        auto frames = FrameCount(words[5], 1);
        if (!frames) {
            return MakeError("drag: " + frames.error());
        }
        command.frames = frames.value();
    }
    return Status::Ok();
}

// Reads all three `check` forms. The command arrives as CheckActive, the first `check` row, and
// the second word decides the real op. A quoted text counts as one word, so `check text Menu/Title
// "Hello there"` has 4 words; without the quotes it has 5 and gets the usage error.
Status ReadCheck(const ScriptWords& words, ScriptCommand& command) {
    // A line with `check` alone has no second word; the empty kind matches no form and falls
    // through to the usage error.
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

Status ReadTap(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 2, 2, "tap PATH"); !status) {
        return status;
    }
    command.path = words[1];
    return Status::Ok();
}

Status ReadTapAt(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 3, 3, "tapxy X Y"); !status) {
        return status;
    }
    return ReadPoints(words, command, false);
}

Status ReadDragLine(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 5, 6, "drag X1 Y1 X2 Y2 [FRAMES]"); !status) {
        return status;
    }
    return ReadDrag(words, command);
}

Status ReadScroll(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 3, 3, "scroll PATH DY"); !status) {
        return status;
    }
    auto amount = Coordinate(words[2]);
    if (!amount) {
        return MakeError("scroll: " + amount.error());
    }
    command.amount = amount.value();
    command.path = words[1];
    return Status::Ok();
}

Status ReadKey(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 2, 2, "key NAME, or with held keys: key ctrl+shift+NAME"); !status) {
        return status;
    }
    // "ctrl+shift+z": the keys before the last are held while the last is pressed.
    std::string_view rest = words[1];
    // Takes one held key per round: `ctrl+shift+z` adds Ctrl, then Shift, and leaves `z` for the
    // lookup after the loop. A '+' at the very end does not split, so `ctrl+` is looked up whole
    // and reported as an unknown key. A leading '+' gives an empty name, which is unknown too.
    for (size_t plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
         plus = rest.find('+')) {
        auto held = ScriptParser::KeyFromName(rest.substr(0, plus));
        if (!held) {
            return MakeError("key: unknown key '" + std::string(rest.substr(0, plus)) + "'");
        }
        // The order is kept, since the runner presses the held keys in the order of this list.
        command.heldKeys.push_back(*held);
        rest = rest.substr(plus + 1);
    }
    auto key = ScriptParser::KeyFromName(rest);
    if (!key) {
        return MakeError("key: unknown key '" + std::string(rest) + "'");
    }
    command.key = *key;
    return Status::Ok();
}

Status ReadWaitLine(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 2, 2, "wait 1.5s | wait 10f | wait 0.3"); !status) {
        return status;
    }
    return ReadWait(words[1], command);
}

Status ReadResize(const ScriptWords& words, ScriptCommand& command) {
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

// Only the number of words is checked here. A file that cannot be written shows up as a failure
// when the runner plays the command.
Status ReadScreenshot(const ScriptWords& words, ScriptCommand& command) {
    if (Status status = Arity(words, 2, 2, "screenshot FILE"); !status) {
        return status;
    }
    command.text = words[1];
    return Status::Ok();
}

Status ReadGalleryPick(const ScriptWords& words, ScriptCommand& command) {
    // `pick` is the only second word accepted. The file itself is not looked at until the command
    // is played.
    if (words.size() != 3 || words[1] != "pick") {
        return MakeError("usage: gallery pick FILE");
    }
    command.text = words[2];
    return Status::Ok();
}

// The word is checked against the four actions while parsing, so a misspelt action stops the
// script before it starts, and the runner's hook receives one of these four words unchanged.
Status ReadAd(const ScriptWords& words, ScriptCommand& command) {
    if (words.size() != 2 ||
        (words[1] != "complete" && words[1] != "skip" && words[1] != "close" && words[1] != "tap")) {
        return MakeError("usage: ad complete|skip|close|tap");
    }
    command.text = words[1];
    return Status::Ok();
}

// A command of the word alone.
Status ReadWord(const ScriptWords& words, ScriptCommand&) {
    return Arity(words, 1, 1, words[0]);
}

} // namespace

std::span<const ScriptCommandSpec> ScriptCommands::All() {
    // One row per form; forms of one word share its reader, which picks the form. A new command is
    // a row here, a reader above and a runner in ScriptRunner (and a line in the README's table).
    using R = ScriptRunner;
    // Row order matters beyond the help: Named returns the first row of a word, so that row's op
    // is what a shared reader starts from. The array is static because callers keep spans and
    // pointers to its rows. Its size must match the number of rows: too small does not compile,
    // and too large leaves empty rows at the end with null functions, one of which Of would then
    // use as its fallback.
    static const std::array<ScriptCommandSpec, 17> commands{{
        {ScriptOp::Tap, "tap", "tap PATH", "tap the centre of the object's rectangle", ReadTap, R::RunTap},
        {ScriptOp::TapAt, "tapxy", "tapxy X Y", "tap a screen point", ReadTapAt, R::RunTapAt},
        {ScriptOp::Drag, "drag", "drag X1 Y1 X2 Y2 [FRAMES]",
         "press, move over FRAMES frames (default 10), release", ReadDragLine, R::RunDrag},
        {ScriptOp::Scroll, "scroll", "scroll PATH DY",
         "turn the wheel DY notches over the object (positive: up)", ReadScroll, R::RunScroll},
        {ScriptOp::PressKey, "key", "key NAME",
         "press and release a key (Escape, S, Return, Space, Left, 7, Ctrl, Shift ...); key ctrl+shift+z "
         "holds "
         "the keys before the last",
         ReadKey, R::RunKey},
        {ScriptOp::WaitSeconds, "wait", "wait 1.5s | wait 0.3", "wait seconds (s, or no suffix)",
         ReadWaitLine, R::RunWaitSeconds},
        {ScriptOp::WaitFrames, "wait", "wait 10f", "wait frames", ReadWaitLine, R::RunWaitFrames},
        {ScriptOp::Resize, "resize", "resize WxH", "change the screen size", ReadResize, R::RunResize},
        {ScriptOp::Pause, "pause", "pause", "the app goes to the background", ReadWord, R::RunPauseResume},
        {ScriptOp::Resume, "resume", "resume", "the app comes back", ReadWord, R::RunPauseResume},
        {ScriptOp::Screenshot, "screenshot", "screenshot FILE", "write the next frame as a PNG",
         ReadScreenshot, R::RunScreenshot},
        {ScriptOp::CheckActive, "check", "check active PATH", "the object exists and is active", ReadCheck,
         R::RunCheckActive},
        {ScriptOp::CheckInactive, "check", "check inactive PATH", "the object exists and is not active",
         ReadCheck, R::RunCheckInactive},
        {ScriptOp::CheckText, "check", "check text PATH \"TEXT\"", "the object's label shows this text",
         ReadCheck, R::RunCheckText},
        {ScriptOp::GalleryPick, "gallery", "gallery pick FILE", "the next gallery pick returns this picture",
         ReadGalleryPick, R::RunGalleryPick},
        {ScriptOp::Ad, "ad", "ad complete|skip|close|tap", "end, skip, close or tap the test ad on screen",
         ReadAd, R::RunAd},
        {ScriptOp::Quit, "quit", "quit", "end the script here", ReadWord, R::RunQuit},
    }};
    return commands;
}

// For a word with several forms this gives only the first row, `wait` the one for seconds and
// `check` the one for active. That is enough for the parser, as the forms of a word share one
// reader.
const ScriptCommandSpec* ScriptCommands::Named(std::string_view name) {
    for (const ScriptCommandSpec& spec : All()) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Must be given the op as the reader left it: for `wait 10f` that is WaitFrames, whose row has a
// different run function from the row that Named found.
const ScriptCommandSpec& ScriptCommands::Of(ScriptOp op) {
    for (const ScriptCommandSpec& spec : All()) {
        if (spec.op == op) {
            return spec;
        }
    }
    return All().back(); // every op has a row: the table test checks it
}
