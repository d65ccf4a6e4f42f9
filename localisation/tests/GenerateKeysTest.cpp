#include "localisation/KeysSource.h"
#include "localisation/Local.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path SOURCE = AM_SOURCE_DIR;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

LocalSources ContentSources() {
    return LocalSources{
        [](const std::string& path) { return ReadFile(SOURCE / "content" / (path + ".xml")); }, "English"};
}

// A scratch folder per test, removed afterwards.
class GenerateKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = std::filesystem::temp_directory_path() /
              ("am_keygen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Log::SetQuiet(false);
    }

    std::filesystem::path dir;
    LogCapture log;
};

} // namespace

TEST_F(GenerateKeysTest, WritesTheCommittedKeysFromTheRussianTable) {
    std::filesystem::path target = dir / "Keys.h";
    std::ofstream(target) << "stale";
    Local local(ContentSources());
    ASSERT_TRUE(local.generateKeys(target).ok());

    std::optional<std::string> written = ReadFile(target);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(*written, ReadFile(SOURCE / "localisation" / "Keys.h"))
        << "run keygen and commit localisation/Keys.h";
    EXPECT_EQ(local.Code(), "ru") << "the Russian table stays loaded";

    ASSERT_GE(log.Lines().size(), 40u);
    EXPECT_EQ(log.Lines().front().text, target.string());
    EXPECT_EQ(log.Lines()[1].text, "Added key: clearlayerbutton");
    EXPECT_EQ(log.Lines()[39].text, "Added key: restoredata");
    EXPECT_EQ(log.Lines().back().text, "generate Keys finish");
}

TEST_F(GenerateKeysTest, DefaultTargetIsBelowTheWorkingDirectory) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::create_directories(dir / "localisation");
    Local local(ContentSources());
    Status status = local.generateKeys();
    std::filesystem::current_path(before);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_TRUE(std::filesystem::exists(dir / "localisation" / "Keys.h"));
}

TEST_F(GenerateKeysTest, KeysThatAreNotCppNamesAreRefused) {
    for (const char* key : {"two words", "9lives", "dash-key", ""}) {
        Result<std::string> source = KeysSource::Build({"okbutton", key}, "Localization/strings-ru");
        ASSERT_FALSE(source.ok()) << key;
        EXPECT_EQ(source.error(),
                  std::string("Localization/strings-ru: key \"") + key + "\" is not a C++ name");
    }
}

TEST_F(GenerateKeysTest, WithoutTheRussianTableNothingIsWritten) {
    std::filesystem::path target = dir / "Keys.h";
    Local local(LocalSources{[](const std::string&) { return std::optional<std::string>(); }, "English"});
    EXPECT_FALSE(local.generateKeys(target).ok());
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization/strings-ru: not found"));
}
