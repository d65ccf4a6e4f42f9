#include "platform/files/DataDirectory.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DataDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/am-data-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        Result<DataDirectory> opened = DataDirectory::Open((base / "share/avatar-maker").string());
        ASSERT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(std::move(opened).value());
    }
    void TearDown() override { fs::remove_all(base); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data->Root())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path base;
    std::unique_ptr<DataDirectory> data;
};

TEST_F(DataDirectoryTest, OpenCreatesMissingFoldersAndRefusesAFile) {
    EXPECT_TRUE(fs::is_directory(data->Root()));
    EXPECT_EQ(data->Root(), (base / "share/avatar-maker").string());
    ASSERT_TRUE(data->WriteAllText("plain", "x").ok());

    Result<DataDirectory> onFile = DataDirectory::Open(data->Root() + "/plain");
    ASSERT_FALSE(onFile.ok());
    EXPECT_NE(onFile.error().find(data->Root() + "/plain"), std::string::npos) << onFile.error();
}

TEST_F(DataDirectoryTest, JoinTakesOnlyPlainFileNames) {
    for (std::string_view name : {"autoSave.avatar", "slot3_bg.bg", "banner7.banner", "..x", ".hidden"}) {
        Result<std::string> path = data->Join(name);
        ASSERT_TRUE(path.ok()) << name;
        EXPECT_EQ(*path, data->Root() + "/" + std::string(name));
    }
    using namespace std::string_view_literals;
    for (std::string_view name : {"a/b"sv, ".."sv, "."sv, "../x"sv, ""sv, "a\\b"sv, "/etc"sv, "a\0b"sv}) {
        SCOPED_TRACE(std::string(name));
        Result<std::string> path = data->Join(name);
        ASSERT_FALSE(path.ok());
        EXPECT_NE(path.error().find("refused file name"), std::string::npos) << path.error();
        EXPECT_FALSE(data->WriteAllText(name, "escape").ok());
        EXPECT_FALSE(data->Exists(name));
        EXPECT_FALSE(data->ReadAllText(name).ok());
        EXPECT_FALSE(data->Delete(name).ok());
    }
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(fs::exists(base / "share/escape"));
}

TEST_F(DataDirectoryTest, TextAndBytesRoundTripAndReplace) {
    EXPECT_FALSE(data->Exists("autoSave.avatar"));
    ASSERT_TRUE(data->WriteAllText("autoSave.avatar", "{\"layers\": [1, 2]}\n").ok());
    ASSERT_TRUE(data->WriteAllText("autoSave.avatar", "{}").ok());
    EXPECT_TRUE(data->Exists("autoSave.avatar"));
    EXPECT_EQ(data->ReadAllText("autoSave.avatar").value(), "{}");

    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xFF, '\r', '\n'};
    ASSERT_TRUE(data->WriteAllBytes("slot1_bg.bg", bytes).ok());
    EXPECT_EQ(data->ReadAllBytes("slot1_bg.bg").value(), bytes);
    ASSERT_TRUE(data->WriteAllBytes("empty.bg", {}).ok());
    EXPECT_TRUE(data->ReadAllBytes("empty.bg").value().empty());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"autoSave.avatar", "empty.bg", "slot1_bg.bg"}));
}

TEST_F(DataDirectoryTest, ReadLinesSplitsAtLineFeedsAndDropsTheCarriageReturn) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"{\r\n\"version\": 2\r\n}\r\n", {"{", "\"version\": 2", "}"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        ASSERT_TRUE(data->WriteAllText("bannersConfig.json", c.text).ok());
        Result<std::vector<std::string>> lines = data->ReadLines("bannersConfig.json");
        ASSERT_TRUE(lines.ok()) << lines.error();
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST_F(DataDirectoryTest, MissingFilesGiveErrorsNamingThem) {
    std::string path = data->Root() + "/slot9.avatar";
    Result<std::string> text = data->ReadAllText("slot9.avatar");
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find(path), std::string::npos) << text.error();
    EXPECT_NE(text.error().find("No such file"), std::string::npos) << text.error();
    EXPECT_FALSE(data->ReadAllBytes("slot9.avatar").ok());
    EXPECT_FALSE(data->ReadLines("slot9.avatar").ok());
    Result<std::int64_t> time = data->LastWriteTime("slot9.avatar");
    ASSERT_FALSE(time.ok());
    EXPECT_NE(time.error().find(path), std::string::npos) << time.error();
}

TEST_F(DataDirectoryTest, MoveReplacesAndDeleteAcceptsAnAbsentFile) {
    ASSERT_TRUE(data->WriteAllText("newBannersConfig.json", "{\"version\": 3}").ok());
    ASSERT_TRUE(data->WriteAllText("bannersConfig.json", "{\"version\": 2}").ok());
    ASSERT_TRUE(data->Move("newBannersConfig.json", "bannersConfig.json").ok());
    EXPECT_EQ(data->ReadAllText("bannersConfig.json").value(), "{\"version\": 3}");
    EXPECT_FALSE(data->Exists("newBannersConfig.json"));

    Status missing = data->Move("newBannersConfig.json", "bannersConfig.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("newBannersConfig.json"), std::string::npos) << missing.error();
    EXPECT_FALSE(data->Move("bannersConfig.json", "../outside").ok());

    ASSERT_TRUE(data->Delete("bannersConfig.json").ok());
    EXPECT_FALSE(data->Exists("bannersConfig.json"));
    EXPECT_TRUE(data->Delete("bannersConfig.json").ok());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DataDirectoryTest, LastWriteTimeIsInUnixSeconds) {
    ASSERT_TRUE(data->WriteAllText("slot2.avatar", "{}").ok());
    timespec times[2] = {{1700000000, 0}, {1700000123, 999999999}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (data->Root() + "/slot2.avatar").c_str(), times, 0), 0);
    EXPECT_EQ(data->LastWriteTime("slot2.avatar").value(), 1700000123);
}

} // namespace
