#include "platform/files/DataDirectoryLock.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DataDirectoryLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        first = Open("one");
        second = Open("two");
    }
    void TearDown() override { fs::remove_all(base); }

    std::unique_ptr<DataDirectory> Open(const std::string& name) {
        Result<DataDirectory> opened = DataDirectory::Open((base / name).string());
        EXPECT_TRUE(opened.ok());
        return opened ? std::make_unique<DataDirectory>(std::move(*opened)) : nullptr;
    }
    void Write(const std::string& name, std::size_t bytes) const {
        std::ofstream(base / "one" / name) << std::string(bytes, 'x');
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(base / "one")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path base;
    std::unique_ptr<DataDirectory> first, second;
};

} // namespace

TEST_F(DataDirectoryLockTest, OneHolderPerDirectoryUntilItLetsGo) {
    auto held = DataDirectoryLock::Acquire(*first);
    ASSERT_TRUE(held.ok()) << held.error();

    auto again = DataDirectoryLock::Acquire(*first);
    ASSERT_FALSE(again.ok());
    EXPECT_NE(again.error().find("the data directory " + first->Root() + " is in use"), std::string::npos)
        << again.error();

    auto elsewhere = DataDirectoryLock::Acquire(*second);
    EXPECT_TRUE(elsewhere.ok()) << "another directory is free";

    held->reset();
    auto afterwards = DataDirectoryLock::Acquire(*first);
    EXPECT_TRUE(afterwards.ok()) << "free again once the holder is gone";
}

// A link or another kind of file in the lock's place is refused, and what a link points at is left
// as it was (not created, not locked).
TEST_F(DataDirectoryLockTest, OnlyARegularLockFileIsTaken) {
    const fs::path lock = base / "one" / std::string(DataDirectoryLock::kFileName);
    const fs::path target = base / "two" / "elsewhere";
    fs::create_symlink(target, lock);
    auto dangling = DataDirectoryLock::Acquire(*first);
    EXPECT_FALSE(dangling.ok());
    EXPECT_FALSE(fs::exists(target)) << "the link's target is not created";

    std::ofstream(target) << "someone else's file";
    auto linked = DataDirectoryLock::Acquire(*first);
    ASSERT_FALSE(linked.ok());
    EXPECT_NE(linked.error().find("cannot open the lock file"), std::string::npos) << linked.error();

    fs::remove(lock);
    fs::create_directory(lock);
    EXPECT_FALSE(DataDirectoryLock::Acquire(*first).ok()) << "a directory is no lock file";
    fs::remove(lock);
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    auto fifo = DataDirectoryLock::Acquire(*first);
    ASSERT_FALSE(fifo.ok());
    EXPECT_NE(fifo.error().find("not a regular file"), std::string::npos) << fifo.error();
}

TEST_F(DataDirectoryLockTest, TemporaryNamesAreThoseOfInterruptedWrites) {
    for (const char* name : {".autoSave.avatar.tmp-123-4567", ".a.tmp-1-2", ".prefs.json.tmp-9-0"}) {
        EXPECT_TRUE(AtomicFile::IsTemporaryName(name)) << name;
    }
    for (const char* name : {"autoSave.avatar", "a.tmp-1-2", ".a.tmp-12", ".a.tmp-1-2x", ".a.tmp--2",
                             ".tmp-1-2", ".a.tmp-", "avatar-maker.log.1", ".hidden"}) {
        EXPECT_FALSE(AtomicFile::IsTemporaryName(name)) << name;
    }
}

TEST_F(DataDirectoryLockTest, TheSweepRemovesOnlyLeftTemporaryFiles) {
    Write(".autoSave.avatar.tmp-4242-17", 1000);
    Write(".autoSave_bg.bg.tmp-4243-99", 5000);
    Write("autoSave.avatar", 10);
    Write("a.tmp-1-2", 3);
    Write(".hidden", 3);
    fs::create_directory(base / "one" / ".folder.tmp-1-2");

    DataDirectory::Sweep sweep = first->SweepTemporaryFiles();
    EXPECT_EQ(sweep.files, 2);
    EXPECT_EQ(sweep.bytes, 6000u);
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{".folder.tmp-1-2", ".hidden", "a.tmp-1-2", "autoSave.avatar"}));
    EXPECT_EQ(first->SweepTemporaryFiles().files, 0);
}
