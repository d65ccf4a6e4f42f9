#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

TEST(LogTest, CaptureSeesLinesWithTheirLevelOnlyWhileAlive) {
    Log::SetQuiet(true);
    {
        LogCapture capture;
        Log::Info("Avatar Saved");
        Log::Error("not found this key - menu");
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Avatar Saved"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "not found this key"));
        EXPECT_FALSE(capture.Contains(LogLevel::Warning, "Avatar Saved"));
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
    LogCapture later;
    EXPECT_FALSE(later.Contains("Avatar Saved"));
    Log::SetQuiet(false);
}

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        file = (root / "avatar-maker.log").string();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::AttachFile("");
        Log::SetQuiet(false);
        fs::remove_all(root);
    }
    fs::path root;
    std::string file;
};

} // namespace

TEST_F(LogFileTest, AFullFileMovesAsideAtStartAndWhileWriting) {
    {
        std::ofstream old(file);
        old << std::string(300, 'o') << "\n";
    }
    Log::AttachFile(file, 256);
    Log::Info("first run line");
    EXPECT_EQ(ReadFile(file), "[info] first run line\n");
    EXPECT_EQ(ReadFile(Log::PreviousFile(file)).size(), 301u) << "the previous file is kept whole";

    for (int i = 0; i < 40; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    EXPECT_LT(ReadFile(file).size(), 256u);
    EXPECT_LT(ReadFile(Log::PreviousFile(file)).size(), 256u) << "moved aside before it reaches its bound";
    EXPECT_NE(ReadFile(file).find("line 39"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2)
        << "a log and its predecessor, nothing more";
}

// A link in the log's place is not followed: the app's lines would be appended to any file it points
// at. The log then goes to standard error only, and says so.
TEST_F(LogFileTest, ALinkOrAFifoInTheLogsPlaceIsNotWrittenThrough) {
    const fs::path target = root / "elsewhere.txt";
    std::ofstream(target) << "precious\n";
    fs::create_symlink(target, file);
    LogCapture capture;
    Log::AttachFile(file, 256);
    Log::Info("a line for the log");
    EXPECT_EQ(ReadFile(target), "precious\n");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot open the log file " + file));

    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Log::AttachFile(file, 256); // would block the thread for a reader if opened as a file
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot open the log file " + file));
}

// Bytes of damaged files quoted in messages reach the log escaped: no control codes for a terminal,
// no broken UTF-8 in the file, and no line that passes for one of the app's own.
TEST(LogTest, ControlBytesAndBrokenUtf8AreEscaped) {
    Log::SetQuiet(true);
    LogCapture capture;
    const struct {
        std::string message, logged;
    } cases[] = {
        {"plain text", "plain text"},
        {"tab\tkept, é and 日本 kept", "tab\tkept, é and 日本 kept"},
        {"bell\x07 escape\x1B[31m del\x7F", "bell\\x07 escape\\x1B[31m del\\x7F"},
        {"cr\rhere", "cr\\x0Dhere"},
        {"bad \xFF\xC3 lone \x80 overlong \xC0\xAF", "bad \\xFF\\xC3 lone \\x80 overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"cut \xE6\x97", "cut \\xE6\\x97"},
        {"one\n[error] forged", "one\n    [error] forged"},
    };
    for (const auto& c : cases) {
        capture.Clear();
        Log::Info(c.message);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.logged);
    }
    Log::SetQuiet(false);
}

TEST_F(LogFileTest, ASmallFileIsAppendedTo) {
    {
        std::ofstream old(file);
        old << "[info] earlier\n";
    }
    Log::AttachFile(file, 256);
    Log::Info("later");
    EXPECT_EQ(ReadFile(file), "[info] earlier\n[info] later\n");
    EXPECT_FALSE(fs::exists(Log::PreviousFile(file)));
}

TEST(LogTest, OverlongMessagesAreCutAtACharacterBoundary) {
    Log::SetQuiet(true);
    LogCapture capture;
    std::string digits(100000, '7');
    Log::Error("id " + digits + " is not a number");
    // "é" straddles the bound: two bytes, the first the last byte kept.
    std::string accented = std::string(Log::kMaxMessageChars - 1, 'a') + "\xC3\xA9" + std::string(10, 'b');
    Log::Info(accented);
    Log::Info("short");
    Log::SetQuiet(false);

    ASSERT_EQ(capture.Lines().size(), 3u);
    const std::string& cut = capture.Lines()[0].text;
    EXPECT_LT(cut.size(), Log::kMaxMessageChars + 40);
    EXPECT_EQ(cut.substr(0, 6), "id 777");
    EXPECT_NE(cut.find("(" + std::to_string(100000 + 3 + 16 - (Log::kMaxMessageChars)) + " more characters)"),
              std::string::npos)
        << cut.substr(cut.size() - 40);
    EXPECT_EQ(capture.Lines()[1].text,
              std::string(Log::kMaxMessageChars - 1, 'a') + "... (12 more characters)");
    EXPECT_EQ(capture.Lines()[2].text, "short");
}
