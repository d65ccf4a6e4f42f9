/*
 * Checks how a desktop file dialog is chosen, run and read. The finders passed to the chooser
 * decide which ways exist, so the order of choice can be tested without a desktop, and the reading
 * of exit status and output is tested without a process. The process tests put a shell script in
 * the dialog program's place and start it for real. Ask reports whether a dialog was started, and
 * the answer itself arrives later through a callback.
 */
#include "platform/native/desktop/DesktopFileChooser.h"
#include "platform/tests/support/ChooserAnswerWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Way = DesktopFileChooser::Way;

// Both values are captured by copy, so the finders stay valid after this function returns. The
// paths they give need not exist, since the tests that use them only look at the choice and start
// nothing.
DesktopFileChooser::Finders Fake(bool portal, std::set<std::string> installed) {
    DesktopFileChooser::Finders finders;
    finders.portal = [portal] { return portal; };
    finders.program = [installed](std::string_view name) -> std::optional<std::string> {
        if (installed.count(std::string(name)) == 0) {
            return std::nullopt;
        }
        return "/usr/bin/" + std::string(name);
    };
    return finders;
}

TEST(DesktopFileChooserTest, ThePortalComesFirstThenZenityThenKdialog) {
    // The last two rows show that the portal needs no installed program, and that with neither
    // portal nor program there is no way left.
    const struct {
        bool portal;
        std::set<std::string> installed;
        Way first;
    } cases[] = {
        {true, {"zenity", "kdialog"}, Way::Portal},
        {false, {"zenity", "kdialog"}, Way::Zenity},
        {false, {"kdialog"}, Way::Kdialog},
        {true, {}, Way::Portal},
        {false, {}, Way::None},
    };
    for (const auto& c : cases) {
        DesktopFileChooser chooser(Fake(c.portal, c.installed));
        EXPECT_EQ(chooser.FirstWay(), c.first) << DesktopFileChooser::WayName(c.first);
    }
    DesktopFileChooser none(Fake(false, {}));
    // False means that no dialog was started, so the caller has to go on without waiting for an
    // answer.
    EXPECT_FALSE(none.Ask([](ChooserAnswer) {})) << "nothing to ask with";
    EXPECT_FALSE(none.Busy());
}

TEST(DesktopFileChooserTest, TheDialogsOutputAndStatusMakeTheAnswer) {
    // Status 0 needs exactly one path, so empty output or two lines are errors. Status 1 is a
    // cancel, with neither path nor error. Other statuses, -1 included, are failures. One closing
    // line feed is removed, and spaces inside the path stay.
    const struct {
        int status;
        std::string output;
        std::optional<std::string> path;
        bool failed;
    } cases[] = {
        {0, "/home/ann/My Pictures/cat.png\n", "/home/ann/My Pictures/cat.png", false},
        {0, "/tmp/no-line-feed.jpg", "/tmp/no-line-feed.jpg", false},
        {1, "", std::nullopt, false},
        {0, "", std::nullopt, true},
        {0, "/a.png\n/b.png\n", std::nullopt, true},
        {5, "", std::nullopt, true},
        {-1, "", std::nullopt, true},
    };
    for (const auto& c : cases) {
        const ChooserAnswer answer = DesktopFileChooser::AnswerOf(Way::Zenity, c.status, c.output);
        EXPECT_EQ(answer.path, c.path) << c.output;
        EXPECT_EQ(!answer.error.empty(), c.failed) << c.output;
    }
}

// A stand-in for zenity: a script that prints the arguments it got, one a line, then a path (or
// cancels); the chooser runs it beside the app and hands the answer over from Poll.
class DesktopFileChooserProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-chooser-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes an executable script. Inside it $0 is the script's own path, so files such as
    // "$0.args" land next to it in the temporary folder.
    std::string Program(const std::string& body) {
        const fs::path program = root / "zenity";
        // The stream must be closed before the script is started, because Linux refuses to execute
        // a file that is open for writing. As a temporary it closes at the end of this statement.
        std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }

    fs::path root;
};

TEST_F(DesktopFileChooserProcessTest, ZenityRunsWithoutAShellAndItsAnswerComesFromPoll) {
    // The script appends one argument per line. Its answer holds a space, a semicolon and a
    // command substitution, all of which a shell would act on if the path ever passed through one.
    const std::string program = Program("for a in \"$@\"; do echo \"$a\" >> \"$0.args\"; done\n"
                                        "echo '/pics/a b;$(rm -rf x).png'");
    DesktopFileChooser::Finders finders = Fake(false, {});
    finders.program = [&](std::string_view name) -> std::optional<std::string> {
        return name == "zenity" ? std::optional(program) : std::nullopt;
    };
    DesktopFileChooser chooser(finders);
    std::optional<ChooserAnswer> answer = AskAndWait(chooser);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->path, "/pics/a b;$(rm -rf x).png") << answer->error;
    EXPECT_FALSE(chooser.Busy());
    std::ifstream args(program + ".args");
    std::string line;
    std::vector<std::string> got;
    while (std::getline(args, line)) {
        got.push_back(line);
    }
    // With one argument per line, equality shows that none was split at a space or joined with its
    // neighbour.
    EXPECT_EQ(got, DesktopFileChooser::Arguments(Way::Zenity)) << "each argument arrives whole";
}

TEST_F(DesktopFileChooserProcessTest, ACancelOrAMissingProgramGivesNoPath) {
    const std::string program = Program("exit 1");
    DesktopFileChooser::Finders finders = Fake(false, {});
    finders.program = [&](std::string_view name) -> std::optional<std::string> {
        return name == "zenity" ? std::optional(program) : std::nullopt;
    };
    DesktopFileChooser chooser(finders);
    std::optional<ChooserAnswer> cancelled = AskAndWait(chooser);
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->path);
    // An empty error tells a cancel from a failure, since neither has a path.
    EXPECT_TRUE(cancelled->error.empty());

    // The finder succeeds but names a file that does not exist, so the failure happens at the
    // start of the program and not in the search.
    finders.program = [&](std::string_view) -> std::optional<std::string> {
        return (root / "gone").string();
    };
    DesktopFileChooser broken(finders);
    // A failed start is reported at once by the return value, so the caller can turn to something
    // else.
    EXPECT_FALSE(broken.Ask([](ChooserAnswer) {})) << "a program that does not start asks nothing";
}

// Closing the app with the dialog open ends the dialog's process too.
TEST_F(DesktopFileChooserProcessTest, ADialogStillOpenEndsWithTheChooser) {
    // exec replaces the shell with sleep under the same process id, so the number written is that
    // of the very process the chooser started, and no child stays behind when it ends.
    const std::string program = Program("echo $$ > \"$0.pid\"; exec sleep 30");
    DesktopFileChooser::Finders finders = Fake(false, {});
    finders.program = [&](std::string_view) -> std::optional<std::string> { return program; };
    int pid = 0;
    {
        // The inner scope destroys the chooser while its dialog is still running.
        DesktopFileChooser chooser(finders);
        ASSERT_TRUE(chooser.Ask([](ChooserAnswer) {}));
        // Waits up to 500 * 10 ms = 5 s for the script to get going.
        for (int i = 0; i < 500 && !fs::exists(program + ".pid"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The shell creates the file before echo writes into it, so it can exist while still
        // empty. The pause gives the number time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream(program + ".pid") >> pid;
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(chooser.Busy());
    }
    // A process that has ended but was not waited for keeps its /proc entry, so a missing entry
    // shows that it was reaped too.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << "terminated and reaped";
}

} // namespace
