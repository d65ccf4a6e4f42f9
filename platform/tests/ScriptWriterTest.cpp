#include "platform/driver/ScriptWriter.h"
#include "platform/driver/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every line the writer makes reads back as the same command; the monkey's replays rely on it.
TEST(ScriptWriterTest, LinesReadBackAsTheSameCommand) {
    const std::vector<std::string> lines = {
        "tap Editor/Tabs/Tab3",
        "tapxy 270 124.5",
        "drag 270 355 111.5 427.05 22",
        "scroll Editor/Grid -2.5",
        "key Escape",
        "key S",
        "wait 1.25s",
        "wait 7f",
        "resize 960x540",
        "pause",
        "resume",
        "gallery pick \"/tmp/a dir/with \\\"quote\\\" and \\\\ #hash.png\"",
        "check text Editor/Title \"Hello world\"",
        "ad skip",
        "quit",
    };
    for (const std::string& line : lines) {
        auto first = ScriptParser::Parse(line, "a.script");
        ASSERT_TRUE(first.ok()) << line << ": " << first.error();
        ASSERT_EQ(first->commands.size(), 1u) << line;
        const ScriptCommand& command = first->commands[0];
        const std::string written = ScriptWriter::Line(command);
        auto second = ScriptParser::Parse(written, "b.script");
        ASSERT_TRUE(second.ok()) << written << ": " << second.error();
        ASSERT_EQ(second->commands.size(), 1u) << written;
        const ScriptCommand& back = second->commands[0];
        EXPECT_EQ(back.op, command.op) << written;
        EXPECT_EQ(back.path, command.path) << written;
        EXPECT_EQ(back.text, command.text) << written;
        EXPECT_EQ(back.from, command.from) << written;
        EXPECT_EQ(back.to, command.to) << written;
        EXPECT_EQ(back.amount, command.amount) << written;
        EXPECT_EQ(back.seconds, command.seconds) << written;
        EXPECT_EQ(back.frames, command.frames) << written;
        EXPECT_EQ(back.key, command.key) << written;
        EXPECT_EQ(back.width, command.width) << written;
        EXPECT_EQ(back.height, command.height) << written;
    }
}

TEST(ScriptWriterTest, WordsAreQuotedOnlyWhenTheyMustBe) {
    EXPECT_EQ(ScriptWriter::Word("Editor/Tab"), "Editor/Tab");
    EXPECT_EQ(ScriptWriter::Word(""), "\"\"");
    EXPECT_EQ(ScriptWriter::Word("a b"), "\"a b\"");
    EXPECT_EQ(ScriptWriter::Word("#x"), "\"#x\"");
    EXPECT_EQ(ScriptWriter::Word("say \"hi\" \\"), "\"say \\\"hi\\\" \\\\\"");
    EXPECT_EQ(ScriptWriter::Word("a\r"), "\"a\r\"");
}

// Texts the writer is given from outside (file names, labels) come back whole as the last word of a
// line, where the reader drops a carriage return that ends the line.
TEST(ScriptWriterTest, TextsAtTheEndOfALineReadBackWhole) {
    for (const std::string text : {"shot.png\r", "a\rb", "\r", "tab\t", "end\\"}) {
        ScriptCommand command;
        command.op = ScriptOp::GalleryPick;
        command.text = text;
        const std::string written = ScriptWriter::Line(command);
        auto back = ScriptParser::Parse(written, "a.script");
        ASSERT_TRUE(back.ok()) << written << ": " << back.error();
        ASSERT_EQ(back->commands.size(), 1u) << written;
        EXPECT_EQ(back->commands[0].text, text) << written;
    }
}

} // namespace
