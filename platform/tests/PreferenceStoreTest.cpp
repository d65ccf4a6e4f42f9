#include "platform/files/PreferenceStore.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/am-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Result<DataDirectory> opened = DataDirectory::Open(pattern);
        ASSERT_TRUE(opened.ok()) << opened.error();
        data = std::make_unique<DataDirectory>(std::move(opened).value());
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        fs::remove_all(data->Root());
    }

    std::string FileText() const { return data->ReadAllText("preferences.json").value(); }

    std::vector<std::string> SetAsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data->Root())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("preferences.json.corrupt-")) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::unique_ptr<DataDirectory> data;
};

TEST_F(PreferenceStoreTest, AbsentKeysReadAsTheCallersDefaultAndNothingIsWritten) {
    PreferenceStore store(*data);
    EXPECT_EQ(store.GetInt("SlotsCount", 10), 10);
    EXPECT_EQ(store.GetInt("NPA", -1), -1);
    EXPECT_FALSE(store.HasKey("NPA"));
    EXPECT_FALSE(store.IsDirty());
    ASSERT_TRUE(store.Flush().ok());
    EXPECT_FALSE(data->Exists("preferences.json"));
}

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndAReload) {
    {
        PreferenceStore store(*data);
        store.SetInt("unlocks-hair", 3);
        store.SetInt("SlotsCount", 12);
        store.SetInt("LastRewardedTime", std::numeric_limits<std::int32_t>::max());
        store.SetInt("showTime", std::numeric_limits<std::int32_t>::min());
        store.SetInt("NPA", 0);
        store.DeleteKey("NPA");
        store.SetInt("SlotsCount", 14);
        EXPECT_TRUE(store.HasKey("SlotsCount"));
        EXPECT_FALSE(store.HasKey("NPA"));
        ASSERT_TRUE(store.Save().ok());
        EXPECT_FALSE(store.IsDirty());
    }
    EXPECT_EQ(FileText(), "{\n"
                          "  \"LastRewardedTime\": 2147483647,\n"
                          "  \"SlotsCount\": 14,\n"
                          "  \"showTime\": -2147483648,\n"
                          "  \"unlocks-hair\": 3\n"
                          "}\n");
    PreferenceStore reloaded(*data);
    EXPECT_EQ(reloaded.GetInt("unlocks-hair", 0), 3);
    EXPECT_EQ(reloaded.GetInt("SlotsCount", 10), 14);
    EXPECT_EQ(reloaded.GetInt("LastRewardedTime", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reloaded.GetInt("showTime", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(reloaded.HasKey("NPA"));
    EXPECT_FALSE(reloaded.IsDirty());
}

TEST_F(PreferenceStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    PreferenceStore store(*data);
    store.SetInt("launchNumber", 1);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Flush().ok());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferenceStore(*data).GetInt("launchNumber", 0), 1);

    // Setting the stored value again, or deleting an absent key, changes nothing: no write follows.
    ASSERT_TRUE(data->Delete("preferences.json").ok());
    store.SetInt("launchNumber", 1);
    store.DeleteKey("NPA");
    EXPECT_FALSE(store.IsDirty());
    ASSERT_TRUE(store.Flush().ok());
    EXPECT_FALSE(data->Exists("preferences.json"));
}

TEST_F(PreferenceStoreTest, PendingChangesAreWrittenWhenTheStoreCloses) {
    {
        PreferenceStore store(*data);
        store.SetInt("NPA", 1);
    }
    EXPECT_EQ(PreferenceStore(*data).GetInt("NPA", -1), 1);
}

TEST_F(PreferenceStoreTest, AFailedSaveStaysPendingAndWarnsOncePerRunOfFailures) {
    PreferenceStore store(*data);
    store.SetInt("SlotsCount", 12);
    fs::create_directory(fs::path(data->Root()) / "preferences.json");
    LogCapture capture;
    EXPECT_FALSE(store.Flush().ok());
    EXPECT_FALSE(store.Flush().ok());
    EXPECT_TRUE(store.IsDirty());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(capture.Lines()[0].text.find(store.FilePath()), std::string::npos) << capture.Lines()[0].text;

    fs::remove(fs::path(data->Root()) / "preferences.json");
    ASSERT_TRUE(store.Flush().ok());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferenceStore(*data).GetInt("SlotsCount", 10), 12);
}

TEST_F(PreferenceStoreTest, KeysThatAreNotUtf8AreIgnoredWithAWarning) {
    PreferenceStore store(*data);
    LogCapture capture;
    store.SetInt("unlocks-\xFF", 2);
    EXPECT_FALSE(store.HasKey("unlocks-\xFF"));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not valid UTF-8"));
}

// Every unusable file is rejected whole: defaults, a warning naming the file and the fault, and the
// file kept aside byte for byte while a later save writes a fresh one.
TEST_F(PreferenceStoreTest, UnusableFilesReadAsDefaultsAndAreKeptAside) {
    struct Case {
        std::string content;
        std::string fault;
    };
    const Case cases[] = {
        {"garbage\x01\x02", "not JSON"},
        {"", "not JSON"},
        {"{\"NPA\": 1", "not JSON"},
        {"{\"\xFF\": 1}", "not JSON"},
        {"[1, 2]", "top level is array, not an object"},
        {"{\"NPA\": \"1\"}", "value of \"NPA\" is string, not an integer"},
        {"{\"NPA\": true}", "value of \"NPA\" is boolean, not an integer"},
        {"{\"NPA\": 1.0}", "value of \"NPA\" is number, not an integer"},
        {"{\"SlotsCount\": 10000000000000000000}",
         "value of \"SlotsCount\" (10000000000000000000) is outside the 64-bit range"},
        {"{\"showTime\": 9223372036854775808}", "(9223372036854775808) is outside the 64-bit range"},
        {"{\"NPA\": 1, \"SlotsCount\": {\"n\": 12}}", "value of \"SlotsCount\" is object, not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        for (const std::string& name : SetAsideFiles()) {
            ASSERT_TRUE(data->Delete(name).ok());
        }
        ASSERT_TRUE(data->WriteAllText("preferences.json", c.content).ok());
        LogCapture capture;
        PreferenceStore store(*data);

        EXPECT_EQ(store.GetInt("NPA", -1), -1);
        EXPECT_EQ(store.GetInt("SlotsCount", 10), 10);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const LogLine& line = capture.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find(store.FilePath()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.fault), std::string::npos) << line.text;
        std::vector<std::string> aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.text.find(aside[0]), std::string::npos) << line.text;
        EXPECT_EQ(data->ReadAllText(aside[0]).value(), c.content);
        EXPECT_FALSE(data->Exists("preferences.json"));

        store.SetInt("SlotsCount", 12);
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(PreferenceStore(*data).GetInt("SlotsCount", 10), 12);
        EXPECT_EQ(data->ReadAllText(aside[0]).value(), c.content);
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAsideAndTwoInOneSecondGetTwoNames) {
    fs::create_directory(fs::path(data->Root()) / "preferences.json");
    {
        LogCapture capture;
        PreferenceStore store(*data);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot read " + store.FilePath()));
    }
    ASSERT_TRUE(data->WriteAllText("preferences.json", "not json").ok());
    { PreferenceStore store(*data); }
    std::vector<std::string> aside = SetAsideFiles();
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(aside[0], aside[1]);
}

TEST_F(PreferenceStoreTest, AValidFileWithExtremeValuesIsReadAsWritten) {
    ASSERT_TRUE(
        data->WriteAllText("preferences.json", "{\"a\": -2147483648, \"b\": 2147483647, \"unlocks-hair\": 3}")
            .ok());
    LogCapture capture;
    PreferenceStore store(*data);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(store.GetInt("a", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("b", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("unlocks-hair", 0), 3);
}

TEST_F(PreferenceStoreTest, TimesPast2038KeepTheirSixtyFourBitsAcrossARestart) {
    const std::int64_t after2038 = std::int64_t{1} << 32; // 2106, well past the 32-bit wrap
    {
        PreferenceStore store(*data);
        store.SetLong("LastRewardedTime", after2038);
        store.SetLong("before", 1700000000);
        ASSERT_TRUE(store.Save().ok());
    }
    PreferenceStore store(*data);
    EXPECT_EQ(store.GetLong("LastRewardedTime", 0), after2038);
    EXPECT_EQ(store.GetLong("before", 0), 1700000000);
    EXPECT_EQ(store.GetInt("before", 0), 1700000000) << "a time before 2038 is the same number";
    EXPECT_EQ(store.GetInt("LastRewardedTime", -5), -5) << "a wide value is no 32-bit setting";
}

} // namespace
