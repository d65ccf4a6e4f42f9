#include "platform/files/AtomicFile.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/am-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string path = PathOf("autoSave.avatar");
    ASSERT_TRUE(AtomicFile::Write(path, std::string(5000, 'x')).ok());
    std::vector<std::uint8_t> shorter = {'n', 'e', 'w', 0, 0xFF};
    ASSERT_TRUE(AtomicFile::Write(path, shorter).ok());
    EXPECT_EQ(Read(path), std::string("new\0\xFF", 5));
    EXPECT_EQ(Entries(), std::vector<std::string>{"autoSave.avatar"});
}

TEST_F(AtomicFileTest, RefusedTargetsNameThePathAndLeaveNothingBehind) {
    fs::create_directory(dir / "taken");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {PathOf("taken"), "Is a directory"},
        {PathOf("missing/slot1.avatar"), "No such file or directory"},
        {PathOf(std::string("bad\0name", 8)), "not a valid file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Status status = AtomicFile::Write(c.path, "content");
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(c.path.substr(0, c.path.find('\0'))), std::string::npos)
            << status.error();
        EXPECT_NE(status.error().find(c.reason), std::string::npos) << status.error();
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

// A write that fails half way (here: the file size limit is hit after a few bytes, in a child process
// so the limit does not touch the test program) keeps the old file and removes the temporary one.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    std::string path = PathOf("slot3.avatar");
    ASSERT_TRUE(AtomicFile::Write(path, "old content").ok());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Status status = AtomicFile::Write(path, std::string(100000, 'n'));
        bool named = !status.ok() && status.error().find(path) != std::string::npos &&
                     status.error().find("File too large") != std::string::npos;
        ::_exit(named ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the write should fail with an error naming the file and reason";
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"slot3.avatar"});
}

TEST_F(AtomicFileTest, RenameReplacesTheTargetAndReportsAMissingSource) {
    ASSERT_TRUE(AtomicFile::Write(PathOf("new"), "fresh").ok());
    ASSERT_TRUE(AtomicFile::Write(PathOf("current"), "stale").ok());
    ASSERT_TRUE(AtomicFile::Rename(PathOf("new"), PathOf("current")).ok());
    EXPECT_EQ(Read(PathOf("current")), "fresh");
    EXPECT_EQ(Entries(), std::vector<std::string>{"current"});

    Status missing = AtomicFile::Rename(PathOf("new"), PathOf("current"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find(PathOf("new")), std::string::npos) << missing.error();
    EXPECT_EQ(Read(PathOf("current")), "fresh");
}

TEST_F(AtomicFileTest, StagedFilesTakeTheirPlaceOnlyWhenCommitted) {
    std::string first = PathOf("a-1.png");
    std::string second = PathOf("a-2.png");
    ASSERT_TRUE(AtomicFile::Write(second, "old second").ok());
    Result<AtomicFile::Staged> one = AtomicFile::Stage(first, "one");
    Result<AtomicFile::Staged> two = AtomicFile::Stage(second, "two");
    ASSERT_TRUE(one && two);
    // Staged: hidden temporaries beside the targets, the targets as they were.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(Read(second), "old second");
    EXPECT_EQ(Entries().size(), 3u);

    ASSERT_TRUE(one->Commit().ok());
    EXPECT_EQ(Read(first), "one");
    Status again = one->Commit();
    EXPECT_FALSE(again.ok()) << "a staged file is put in place once";
    {
        AtomicFile::Staged dropped = std::move(*two);
        EXPECT_FALSE(two->Commit().ok()) << "moved from";
    }
    // Never committed: removed, and the old file stays.
    EXPECT_EQ(Read(second), "old second");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a-1.png", "a-2.png"}));
}

TEST_F(AtomicFileTest, StagingFailsAsAWriteWould) {
    std::string path = PathOf("missing/a-1.png");
    Result<AtomicFile::Staged> staged = AtomicFile::Stage(path, "bytes");
    Status written = AtomicFile::Write(path, "bytes");
    ASSERT_FALSE(staged);
    ASSERT_FALSE(written.ok());
    // Both name the path and the step; only the temporary's random number differs.
    for (const std::string& error : {staged.error(), written.error()}) {
        EXPECT_EQ(error.rfind("cannot write " + path + ": creating the temporary file ", 0), 0u) << error;
        EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    }
    EXPECT_TRUE(Entries().empty());
}

} // namespace
