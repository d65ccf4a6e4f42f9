// The README's UI-script commands, run as written: from a folder laid out as the repository's root
// (its app/tests scripts) on a machine that never ran the app, with HOME and the temporary folder
// of the test's own, so "$(mktemp -d)" gives every command a fresh data folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef AM_SOURCE_DIR
#error "AM_SOURCE_DIR names the repository whose README is checked"
#endif

namespace fs = std::filesystem;

namespace {

// Both the search for commands and the count over the whole README use this word, so their totals
// can be compared.
constexpr std::string_view kScriptWord = "--script app/tests/";
// Relative to the repository's root. The commands must start with it, and SetUp puts a link to the
// program at this path.
constexpr std::string_view kBuiltProgram = "build/release/app/avatar-maker";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The commands of the README's sh blocks that run one of the app's test scripts, continuation lines
// joined.
std::vector<std::string> ScriptCommands(const std::string& readme) {
    std::vector<std::string> commands;
    std::istringstream lines(readme);
    std::string line, command;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        // Every fence line sets the state afresh: only one that is exactly "```sh" opens a block,
        // while a closing fence or one of another language ends the collecting.
        if (line.starts_with("```")) {
            inBlock = line == "```sh";
            continue;
        }
        if (!inBlock) {
            continue;
        }
        const bool continued = line.ends_with("\\");
        // Only the backslash is dropped, and the next line keeps its indent: "a \" and "  --b"
        // join to "a   --b", which the shell splits as before.
        command += continued ? line.substr(0, line.size() - 1) : line;
        if (!continued) {
            // Tested on the joined command, as the script may be named on a continuation line.
            if (command.find(kScriptWord) != std::string::npos) {
                commands.push_back(command);
            }
            command.clear();
        }
    }
    return commands;
}

// Counts mentions anywhere in the text, in or out of a code block.
std::size_t Count(const std::string& text, std::string_view word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

class ReadmeCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-readme-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "repo" / "app");
        // A link, so the commands read the repository's own scripts. TearDown's remove_all deletes
        // the link without following it, so the scripts stay.
        fs::create_directory_symlink(fs::path(AM_SOURCE_DIR) / "app" / "tests",
                                     root / "repo" / "app" / "tests");
        fs::create_directories(root / "repo" / fs::path(kBuiltProgram).parent_path());
        // Lets the README's path work unchanged wherever the program under test was really built.
        fs::create_symlink(AM_APP_PROGRAM, root / "repo" / kBuiltProgram);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the command through the shell, as a reader would paste it.
    int Run(const std::string& command, std::string& output) {
        // The command sits in single quotes, so the outer shell leaves "$(mktemp -d)" alone and
        // the inner one expands it, with TMPDIR already set. A single quote in the command would
        // end that quoting early, so the test rules it out before calling. The output goes to
        // `root`, outside the repository's layout.
        const std::string shell = "cd '" + (root / "repo").string() + "' && env HOME='" +
                                  (root / "home").string() + "' TMPDIR='" + (root / "tmp").string() +
                                  "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy sh -c '" + command +
                                  "' > ../output.txt 2>&1";
        const int status = std::system(shell.c_str());
        output = ReadFile(root / "output.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root;
};

} // namespace

TEST_F(ReadmeCommandsTest, EveryScriptCommandRunsAsWrittenOnAFirstLaunch) {
    const std::string readme = ReadFile(fs::path(AM_SOURCE_DIR) / "README.md");
    const std::vector<std::string> commands = ScriptCommands(readme);
    // Stops here if the README is missing or its blocks are no longer recognised, as the loop
    // would otherwise pass without running anything.
    ASSERT_GE(commands.size(), 4u) << "the slots, unlock, ads and consent commands";
    // A mention outside an sh block raises only the count on the right, so a command that the loop
    // would skip shows up here.
    EXPECT_EQ(commands.size(), Count(readme, kScriptWord))
        << "every test script the README names on a command line is in an sh block";
    for (const std::string& command : commands) {
        ASSERT_EQ(command.find('\''), std::string::npos) << "the test quotes the command in ' ': " << command;
        EXPECT_TRUE(command.starts_with(kBuiltProgram)) << command;
        EXPECT_NE(command.find("--data-dir \"$(mktemp -d)\""), std::string::npos)
            << "a data folder of its own, never the user's: " << command;
        std::string output;
        // A failure shows the last 3000 characters at most: from 5000 it prints those after the
        // first 2000, and shorter output is printed whole.
        EXPECT_EQ(Run(command, output), 0) << command << "\n"
                                           << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
        // The comma and space before the 0 keep "10 failed" from matching.
        EXPECT_NE(output.find("commands run, 0 failed"), std::string::npos) << command;
    }
    // One check after the loop is enough, as all the commands share this HOME.
    EXPECT_FALSE(fs::exists(root / "home" / ".local" / "share" / "avatar-maker"))
        << "the user's own data folder is left alone";
}
