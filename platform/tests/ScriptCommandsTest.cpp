#include "platform/driver/ScriptCommand.h"
#include "platform/driver/ScriptParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

TEST(ScriptCommandsTest, EveryOpHasItsOwnRowAndEveryRowItsWord) {
    std::set<int> ops;
    for (const ScriptCommandSpec& spec : ScriptCommands::All()) {
        SCOPED_TRACE(std::string(spec.usage));
        EXPECT_TRUE(ops.insert(int(spec.op)).second) << "two rows play the same op";
        EXPECT_EQ(&ScriptCommands::Of(spec.op), &spec);
        EXPECT_TRUE(spec.usage.starts_with(spec.name)) << "the usage starts with the command word";
        EXPECT_FALSE(spec.help.empty());
        EXPECT_TRUE(spec.read && spec.run);
    }
    for (int op = 0; op <= int(ScriptOp::Quit); ++op) {
        EXPECT_TRUE(ops.count(op)) << "op " << op << " has no row";
    }
    EXPECT_EQ(ScriptCommands::Named("tapp"), nullptr);
    EXPECT_EQ(ScriptCommands::Named("check")->op, ScriptOp::CheckActive);
}

TEST(ScriptCommandsTest, EachRowsUsageParsesToItsOwnOp) {
    // The usage with its placeholders filled in, for the forms whose placeholders do not parse as-is.
    const std::pair<ScriptOp, std::string> filled[] = {
        {ScriptOp::TapAt, "tapxy 1 2"},
        {ScriptOp::Drag, "drag 1 2 3 4"},
        {ScriptOp::Scroll, "scroll A/B 1"},
        {ScriptOp::PressKey, "key Escape"},
        {ScriptOp::WaitSeconds, "wait 1.5s"},
        {ScriptOp::Resize, "resize 10x20"},
        {ScriptOp::CheckText, "check text A \"T\""},
        {ScriptOp::Ad, "ad skip"},
    };
    for (const ScriptCommandSpec& spec : ScriptCommands::All()) {
        std::string line(spec.usage);
        for (const auto& [op, text] : filled) {
            if (op == spec.op) {
                line = text;
            }
        }
        SCOPED_TRACE(line);
        auto script = ScriptParser::Parse(line, "t.script");
        ASSERT_TRUE(script.ok()) << script.error();
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0].op, spec.op);
    }
}

TEST(ScriptCommandsTest, TheReadmeTableHasEveryCommandWord) {
    std::ifstream file(std::string(AM_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(file) << "cannot read README.md";
    std::stringstream text;
    text << file.rdbuf();
    for (const ScriptCommandSpec& spec : ScriptCommands::All()) {
        EXPECT_NE(text.str().find("`" + std::string(spec.name)), std::string::npos)
            << spec.name << " is missing from the README's table of script commands";
    }
}
