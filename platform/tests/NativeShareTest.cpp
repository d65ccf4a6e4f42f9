#include "platform/native/desktop/DesktopShare.h"
#include "platform/native/desktop/SystemOpener.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class NativeShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-share-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(root);
    }

    // An executable shell script in `folder` that records its arguments, one a line, in `record`.
    fs::path RecordingProgram(const fs::path& folder, const std::string& name, const fs::path& record) {
        fs::create_directories(folder);
        fs::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string()
                               << ".tmp'\n/bin/mv '" << record.string() << ".tmp' '" << record.string()
                               << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
    // The program runs detached: wait (bounded) for the record it writes.
    static std::string AwaitRecord(const fs::path& record) {
        for (int i = 0; i < 500 && !fs::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(record);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::shared_ptr<Texture> Picture() {
        auto texture = std::make_shared<Texture>(16, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                texture->SetPixel(x, y, {1, 0.5f, 0, 1});
            }
        }
        return texture;
    }

    fs::path root;
    std::string savedPath;
};

TEST_F(NativeShareTest, TheSheetWritesEachPictureAsJpegAndCompletesOnce) {
    DesktopShare share({(root / "data" / "share").string(), false, false});
    ShareSheet sheet;
    sheet.AddText("Look at my avatar: https://example.org/store/apps/details?id=app");
    sheet.AddImage(Picture());
    int completions = 0;
    ShareResult result;
    sheet.SetCompletion([&](ShareResult r) {
        ++completions;
        result = r;
    });
    LogCapture log;
    share.Show(std::move(sheet));

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(result.shared) << result.error;
    std::string file = (root / "data" / "share" / "shared-1.jpg").string();
    EXPECT_EQ(share.LastFiles(), std::vector<std::string>{file});
    EXPECT_EQ(share.LastText(), "Look at my avatar: https://example.org/store/apps/details?id=app");
    EXPECT_TRUE(log.Contains(LogLevel::Info, share.LastText()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(bytes, file);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->fileType, ImageFileType::Jpeg);
    EXPECT_EQ(info->width, 16);
    EXPECT_EQ(info->height, 8);
}

TEST_F(NativeShareTest, AFolderThatCannotBeMadeStillCompletesWithTheError) {
    std::ofstream(root / "data") << "a file where the data folder should be";
    DesktopShare share({(root / "data" / "share").string(), false, false});
    ShareSheet sheet;
    sheet.AddImage(Picture());
    std::optional<ShareResult> result;
    sheet.SetCompletion([&](ShareResult r) { result = r; });
    LogCapture log;
    share.Show(std::move(sheet));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->shared);
    EXPECT_NE(result->error.find("share"), std::string::npos) << result->error;
    EXPECT_TRUE(share.LastFiles().empty());
}

TEST_F(NativeShareTest, OpeningHandsTheFileToTheOpenerOnThePath) {
    fs::path bin = root / "bin";
    fs::path record = root / "opened.txt";
    RecordingProgram(bin, "xdg-open", record);
    setenv("PATH", bin.c_str(), 1);
    DesktopShare share({(root / "share").string(), true, false});
    ShareSheet sheet;
    sheet.AddImage(Picture());
    bool completed = false;
    sheet.SetCompletion([&](ShareResult) { completed = true; });
    share.Show(std::move(sheet));
    EXPECT_TRUE(completed);
    EXPECT_EQ(AwaitRecord(record), (root / "share" / "shared-1.jpg").string() + "\n");
}

TEST_F(NativeShareTest, WithoutAnOpenerTheShareStillCompletesAndSaysWhereTheFileIs) {
    setenv("PATH", (root / "empty").c_str(), 1);
    DesktopShare share({(root / "share").string(), true, false});
    ShareSheet sheet;
    sheet.AddImage(Picture());
    bool shared = false;
    sheet.SetCompletion([&](ShareResult r) { shared = r.shared; });
    LogCapture log;
    share.Show(std::move(sheet));
    EXPECT_TRUE(shared);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "xdg-open is not installed"));
}

TEST_F(NativeShareTest, FindProgramLooksOnlyInAbsoluteFoldersForExecutableFiles) {
    fs::path plain = root / "plain";
    fs::create_directories(plain);
    std::ofstream(plain / "tool") << "not executable";
    fs::create_directories(root / "dir" / "tool"); // a folder of that name
    fs::path real = RecordingProgram(root / "real", "tool", root / "unused");
    std::string search =
        ":relative:" + plain.string() + ":" + (root / "dir").string() + "::" + (root / "real").string();
    EXPECT_EQ(SystemOpener::FindProgram("tool", search), real.string());
    EXPECT_EQ(SystemOpener::FindProgram("tool", plain.string()), std::nullopt);
    EXPECT_EQ(SystemOpener::FindProgram("tool", ""), std::nullopt);
    EXPECT_EQ(SystemOpener::FindProgram("real/tool", root.string()), std::nullopt);
}

TEST_F(NativeShareTest, LaunchPassesEveryArgumentAsItIsWithoutAShell) {
    fs::path record = root / "args.txt";
    fs::path program = RecordingProgram(root / "bin", "record", record);
    std::vector<std::string> args{"two words", "$(touch " + (root / "hacked").string() + ")", "a;b|c",
                                  "'quoted'"};
    ASSERT_TRUE(SystemOpener::Launch(program.string(), args).ok());
    std::istringstream lines(AwaitRecord(record));
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) {
        got.push_back(line);
    }
    EXPECT_EQ(got, args);
    EXPECT_FALSE(fs::exists(root / "hacked"));
}

TEST_F(NativeShareTest, LaunchOfAMissingProgramFails) {
    Status started = SystemOpener::Launch((root / "nothing-here").string(), {"x"});
    ASSERT_FALSE(started.ok());
    EXPECT_NE(started.error().find("nothing-here"), std::string::npos) << started.error();
}

} // namespace
