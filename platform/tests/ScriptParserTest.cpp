#include "platform/driver/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ScriptCommand ParseOne(const std::string& line) {
    auto script = ScriptParser::Parse(line, "t.script");
    EXPECT_TRUE(script.ok()) << line << ": " << (script.ok() ? "" : script.error());
    if (!script.ok() || script->commands.size() != 1) {
        ADD_FAILURE() << line << " does not give one command";
        return {};
    }
    return script->commands[0];
}

TEST(ScriptParserTest, EveryCommandReadsItsArguments) {
    ScriptCommand c = ParseOne("tap Editor/Tabs/Tab3");
    EXPECT_EQ(c.op, ScriptOp::Tap);
    EXPECT_EQ(c.path, "Editor/Tabs/Tab3");

    c = ParseOne("tapxy 540 1200.5");
    EXPECT_EQ(c.op, ScriptOp::TapAt);
    EXPECT_EQ(c.from, (Vec2{540, 1200.5f}));

    c = ParseOne("drag 10 20 30 40");
    EXPECT_EQ(c.op, ScriptOp::Drag);
    EXPECT_EQ(c.from, (Vec2{10, 20}));
    EXPECT_EQ(c.to, (Vec2{30, 40}));
    EXPECT_EQ(c.frames, 10);
    EXPECT_EQ(ParseOne("drag 0 0 1 1 3").frames, 3);

    c = ParseOne("scroll Editor/Grid -2.5");
    EXPECT_EQ(c.op, ScriptOp::Scroll);
    EXPECT_EQ(c.path, "Editor/Grid");
    EXPECT_EQ(c.amount, -2.5f);

    EXPECT_EQ(ParseOne("key Escape").key, Key::Escape);
    EXPECT_EQ(ParseOne("key s").key, Key::S);
    EXPECT_EQ(ParseOne("key 7").key, Key::Digit7);
    EXPECT_EQ(ParseOne("key enter").key, Key::Return);

    c = ParseOne("wait 1.5s");
    EXPECT_EQ(c.op, ScriptOp::WaitSeconds);
    EXPECT_EQ(c.seconds, 1.5);
    EXPECT_EQ(ParseOne("wait 0.3").seconds, 0.3);
    c = ParseOne("wait 10f");
    EXPECT_EQ(c.op, ScriptOp::WaitFrames);
    EXPECT_EQ(c.frames, 10);

    c = ParseOne("resize 1920x1080");
    EXPECT_EQ(c.op, ScriptOp::Resize);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);

    EXPECT_EQ(ParseOne("pause").op, ScriptOp::Pause);
    EXPECT_EQ(ParseOne("resume").op, ScriptOp::Resume);
    EXPECT_EQ(ParseOne("quit").op, ScriptOp::Quit);
    EXPECT_EQ(ParseOne("screenshot shot.png").text, "shot.png");
}

TEST(ScriptParserTest, QuotesCommentsAndChecks) {
    ScriptCommand c =
        ParseOne("check text \"Menu/Save Button/Label\" \"Save \\\"slot\\\" \\\\ 1\"  # the label");
    EXPECT_EQ(c.op, ScriptOp::CheckText);
    EXPECT_EQ(c.path, "Menu/Save Button/Label");
    EXPECT_EQ(c.text, "Save \"slot\" \\ 1");
    EXPECT_EQ(ParseOne("check text Title \"\"").text, "");
    EXPECT_EQ(ParseOne("check active Editor#1").path, "Editor#1"); // '#' inside a word is a name
    EXPECT_EQ(ParseOne("check inactive Editor/Unlock").op, ScriptOp::CheckInactive);
    c = ParseOne("gallery pick \"my photo.jpg\"");
    EXPECT_EQ(c.op, ScriptOp::GalleryPick);
    EXPECT_EQ(c.text, "my photo.jpg");
    for (const char* action : {"complete", "skip", "close", "tap"}) {
        c = ParseOne(std::string("ad ") + action);
        EXPECT_EQ(c.op, ScriptOp::Ad);
        EXPECT_EQ(c.text, action);
    }
    c = ParseOne("screenshot \"out/shot one.png\"");
    EXPECT_EQ(c.op, ScriptOp::Screenshot);
    EXPECT_EQ(c.text, "out/shot one.png");
}

TEST(ScriptParserTest, BlankAndCommentLinesAreSkippedAndLinesAreCounted) {
    auto script =
        ScriptParser::Parse("# start\r\n\r\n  tap A\r\n\t# indented comment\nwait 2f\n", "t.script");
    ASSERT_TRUE(script.ok()) << script.error();
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[0].path, "A");
    EXPECT_EQ(script->commands[1].line, 5);
    EXPECT_EQ(script->origin, "t.script");
    EXPECT_TRUE(ScriptParser::Parse("", "empty").ok());
}

TEST(ScriptParserTest, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        std::string line, message;
    };
    const Case cases[] = {
        {"tapp Editor", "unknown command 'tapp'"},
        {"Tap Editor", "unknown command 'Tap'"},
        {"tap", "usage: tap PATH"},
        {"tap A B", "usage: tap PATH"},
        {"tapxy 10", "usage: tapxy X Y"},
        {"tapxy 10 y", "tapxy: 'y' is not a number"},
        {"tapxy 1e39 5", "tapxy: '1e39' is too large for a coordinate"},
        {"drag 1 2 -1e39 4", "drag: '-1e39' is too large for a coordinate"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [FRAMES]"},
        {"drag 1 2 3 4 0", "drag: '0' is not a frame count"},
        {"scroll Grid", "usage: scroll PATH DY"},
        {"scroll Grid up", "scroll: 'up' is not a number"},
        {"key", "usage: key NAME"},
        {"key F13", "key: unknown key 'F13'"},
        {"wait", "usage: wait"},
        {"wait soon", "'soon' is not a duration"},
        {"wait -1s", "'-1s' is not a duration"},
        {"wait 1.5f", "wait: '1.5' is not a frame count"},
        {"resize 10x", "resize: '10x' is not a size"},
        {"pause now", "usage: pause"},
        {"screenshot", "usage: screenshot FILE"},
        {"check visible A", "usage: check active PATH"},
        {"check text A", "usage: check active PATH"},
        {"check text A \"unclosed", "a quoted text has no closing quote"},
        {"gallery A.png", "usage: gallery pick FILE"},
        {"ad", "usage: ad complete|skip|close|tap"},
        {"ad finish", "usage: ad complete|skip|close|tap"},
        {"ad skip now", "usage: ad complete|skip|close|tap"},
    };
    for (const Case& c : cases) {
        auto script = ScriptParser::Parse("wait 1f\n\n" + c.line + "\n", "ui.script");
        ASSERT_FALSE(script.ok()) << c.line;
        EXPECT_EQ(script.error().rfind("ui.script:3: ", 0), 0u) << script.error();
        EXPECT_NE(script.error().find(c.message), std::string::npos) << c.line << " -> " << script.error();
    }
}

TEST(ScriptParserTest, EveryBadLineIsReported) {
    auto script = ScriptParser::Parse("tap\nwait 1s\nfly\n", "s");
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error(), "s:1: usage: tap PATH\ns:3: unknown command 'fly'");
}

TEST(ScriptParserTest, AMissingFileIsAnErrorNamingIt) {
    auto script = ScriptParser::ParseFile("/nonexistent/ui.script");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("/nonexistent/ui.script"), std::string::npos);
}

} // namespace

TEST(ScriptParserTest, AKeyMayBePressedWithOthersHeld) {
    ScriptCommand c = ParseOne("key ctrl+shift+z");
    EXPECT_EQ(c.key, Key::Z);
    EXPECT_EQ(c.heldKeys, (std::vector<Key>{Key::Ctrl, Key::Shift}));
    EXPECT_TRUE(ParseOne("key Tab").heldKeys.empty());
    for (const char* bad : {"key ctrl+", "key meta+z", "key ctrl+zz"}) {
        EXPECT_FALSE(ScriptParser::Parse(bad, "t.script").ok()) << bad;
    }
}
