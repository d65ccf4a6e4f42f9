// The real program and the user's files in its data directory: what the export command leaves as it
// was, a slot that does not load, one instance per data directory, and the clean-up of writes that a
// crash cut short.

#include "platform/files/DataDirectory.h"
#include "platform/files/DataDirectoryLock.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef AM_APP_PROGRAM
#error "AM_APP_PROGRAM names the avatar-maker program under test"
#endif

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ProgramFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-program-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program on `data` (or another folder), `prefix` before it; its output goes to `output`.
    int Run(const std::string& arguments, const fs::path& folder = {}, const std::string& prefix = "") {
        const fs::path dataDir = folder.empty() ? data : folder;
        const std::string command =
            "cd '" + root.string() + "' && " + prefix + " env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
            AM_APP_PROGRAM + "' " + arguments + " --data-dir '" + dataDir.string() + "' > output.txt 2>&1";
        const int status = std::system(command.c_str());
        output = ReadFile(root / "output.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root, data;
    std::string output;
};

} // namespace

TEST_F(ProgramFilesTest, TheExportCommandLeavesTheUsersAvatarFilesAsTheyWere) {
    // The user's avatar: the own background picture (a gradient, so that any rewrite would show).
    Texture picture(1024, 1024, TextureFormat::RGB24);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            picture.SetPixel(x, y, {x / 1023.0f, y / 1023.0f, 0.5f, 1});
        }
    }
    std::vector<uint8_t> png = *ImageCodec::EncodePng(picture);
    const std::string background(png.begin(), png.end());
    const std::string avatar = "{\"parts\" : [{\"title\" : \"background\", \"parts\" : [-2147483648]}]}";
    WriteFile(data / "autoSave.avatar", avatar);
    WriteFile(data / "autoSave_bg.bg", background);
    WriteFile(data / "slot1.avatar", "{\"parts\" : [{\"title\" : \"background\", \"parts\" : [3]}]}");

    for (const std::string& arguments :
         {std::string("export --out random.png --random --seed 3 --count 2"),
          std::string("export --out slot.png --slot slot1"), std::string("export --out auto.png")}) {
        SCOPED_TRACE(arguments);
        ASSERT_EQ(Run(arguments), 0) << output;
        EXPECT_EQ(ReadFile(data / "autoSave.avatar"), avatar);
        EXPECT_EQ(ReadFile(data / "autoSave_bg.bg"), background);
    }
    EXPECT_TRUE(fs::exists(root / "random-1.png"));
    EXPECT_TRUE(fs::exists(root / "random-2.png"));
    EXPECT_TRUE(fs::exists(root / "slot.png"));
    EXPECT_TRUE(fs::exists(root / "auto.png"));
}

TEST_F(ProgramFilesTest, ASlotThatDoesNotLoadFailsTheExportAndWritesNothing) {
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", "{\"parts\" : [", "not JSON"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"wrong shape", "{\"parts\" : \"background\"}", "\"parts\" is not an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(data / "slot1.avatar", c.text);
        EXPECT_EQ(Run("export --out slot.png --slot slot1"), 1) << output;
        EXPECT_FALSE(fs::exists(root / "slot.png"));
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_NE(output.find("export: the avatar saved as slot1 cannot be loaded"), std::string::npos)
            << output;
        EXPECT_EQ(ReadFile(data / "slot1.avatar"), c.text) << "the command changes no file";
        EXPECT_NE(ReadFile(data / "avatar-maker.log").find(c.reason), std::string::npos);
    }
}

TEST_F(ProgramFilesTest, ASecondInstanceOnTheSameDataDirectoryExitsWithStatusOne) {
    const std::string screenshot = "screenshot --out shot.png --screen 90x160 --frames 2";
    {
        Result<DataDirectory> directory = DataDirectory::Open(data.string());
        ASSERT_TRUE(directory.ok());
        auto held = DataDirectoryLock::Acquire(*directory);
        ASSERT_TRUE(held.ok()) << held.error();

        EXPECT_EQ(Run(screenshot), 1) << output;
        EXPECT_NE(output.find("is in use by another Avatar Maker"), std::string::npos) << output;
        EXPECT_NE(ReadFile(data / "avatar-maker.log").find("is in use by another Avatar Maker"),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(root / "shot.png"));

        EXPECT_EQ(output.find("message box"), std::string::npos) << "a headless run has only the terminal";

        // A window run may have no terminal: it tries a message box (here with no display, so it cannot
        // open and says so rather than wait for a click).
        WriteFile(root / "quit.script", "quit\n");
        EXPECT_EQ(Run("--screen 90x160 --script quit.script", {}, "env -u DISPLAY -u WAYLAND_DISPLAY"), 1)
            << output;
        EXPECT_NE(output.find("is in use by another Avatar Maker"), std::string::npos) << output;
        EXPECT_NE(output.find("The message box did not open: "), std::string::npos) << output;

        EXPECT_EQ(Run(screenshot, root / "other"), 0) << "another data directory runs fine: " << output;
        fs::remove(root / "shot.png");
    }
    EXPECT_EQ(Run(screenshot), 0) << "free once the first instance is gone: " << output;
    EXPECT_TRUE(fs::exists(root / "shot.png"));
}

TEST_F(ProgramFilesTest, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
    WriteFile(data / ".autoSave.avatar.tmp-4242-1234567", std::string(700, 'x'));
    WriteFile(data / ".autoSave_bg.bg.tmp-4242-7654321", std::string(300, 'y'));
    WriteFile(data / "autoSave.avatar", "{\"parts\" : []}");
    ASSERT_EQ(Run("screenshot --out shot.png --screen 90x160 --frames 2"), 0) << output;
    EXPECT_FALSE(fs::exists(data / ".autoSave.avatar.tmp-4242-1234567"));
    EXPECT_FALSE(fs::exists(data / ".autoSave_bg.bg.tmp-4242-7654321"));
    EXPECT_TRUE(fs::exists(data / "autoSave.avatar"));
    EXPECT_NE(output.find("Removed 2 temporary files (1000 bytes)"), std::string::npos) << output;
}
