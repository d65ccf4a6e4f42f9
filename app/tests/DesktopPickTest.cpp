// The "add your own picture" tile of the background tab in a window (SDL's dummy video driver), as a
// desktop user meets it: the desktop's file dialog (a stand-in zenity on PATH, run beside the app)
// gives the picture; with no dialog installed an alert says how to drop a picture on the window, and
// the next file dropped (queued as a drop is, by the script's gallery pick) becomes the background.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A text of the shipped English table, as the run with --language en shows it.
std::string EnglishText(const std::string& key) {
    const std::string table =
        ReadFile(fs::path(AM_SOURCE_DIR) / "content" / "Localization" / "strings-en.xml");
    const std::string open = "<string name=\"" + key + "\">";
    const auto start = table.find(open);
    if (start == std::string::npos) {
        return "";
    }
    const auto from = start + open.size();
    return table.substr(from, table.find("</string>", from) - from);
}

class DesktopPickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-desktop-pick-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "bin");
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / "preferences.json") << "{ \"NPA\": 0, \"Under16\": 1 }\n";
        fs::copy_file(fs::path(AM_SOURCE_DIR) / "docs" / "contact-sheet.png", root / "picture.png");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the script in a window; PATH holds only the test's bin folder and the system's own, and no
    // session bus is reachable (so no desktop portal answers).
    int Run(const std::string& script) {
        std::ofstream(root / "pick.script") << "wait 2f\n"
                                               "tap \"Editor/TabView/Tabs/Icons/Icon background\"\n"
                                               "wait 3f\n"
                                               "# the gallery tile, first of the background list\n"
                                               "tapxy 62 228\n"
                                            << script;
        const std::string command =
            "cd '" + root.string() + "' && env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" +
            root.string() + "' HOME='" + root.string() + "' PATH='" + (root / "bin").string() +
            ":/usr/bin:/bin' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + AM_APP_PROGRAM +
            "' --script pick.script --screen 540x960 --dpi 160 --language en --seed 1 "
            "--data-dir data > output.txt 2>&1";
        const int status = std::system(command.c_str());
        output = ReadFile(root / "output.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool BackgroundSaved() const { return fs::exists(root / "data" / "autoSave_bg.bg"); }

    fs::path root;
    std::string output;
};

} // namespace

TEST_F(DesktopPickTest, TheDesktopsFileDialogGivesThePicture) {
    const fs::path zenity = root / "bin" / "zenity";
    std::ofstream(zenity) << "#!/bin/sh\necho '" << (root / "picture.png").string() << "'\n";
    fs::permissions(zenity, fs::perms::owner_all);
    ASSERT_EQ(Run("wait 30f\n"), 0) << output;
    EXPECT_NE(output.find("Choosing a picture with zenity"), std::string::npos) << output;
    EXPECT_NE(output.find("Select image from gallery finished successfully."), std::string::npos) << output;
    EXPECT_TRUE(BackgroundSaved());
}

TEST_F(DesktopPickTest, WithNoDialogAnAlertAsksForADropAndTheDropIsTaken) {
    if (std::system("command -v zenity >/dev/null 2>&1 || command -v kdialog >/dev/null 2>&1") == 0) {
        GTEST_SKIP() << "zenity or kdialog is installed here";
    }
    const std::string message = EnglishText("picturedropnodialog");
    ASSERT_FALSE(message.empty());
    ASSERT_EQ(Run("wait 3f\n"
                  "check active AlertDialog\n"
                  "check text AlertDialog/Panel/Message \"" +
                  message +
                  "\"\n"
                  "tap AlertDialog/Panel/Button0\n"
                  "wait 3f\n"
                  "gallery pick picture.png\n"
                  "wait 30f\n"),
              0)
        << output;
    EXPECT_NE(output.find("No file dialog on this desktop"), std::string::npos) << output;
    EXPECT_NE(output.find("Select image from gallery finished successfully."), std::string::npos) << output;
    EXPECT_TRUE(BackgroundSaved());
}
