#include "platform/system/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(PathsTest, DataDirectoryFollowsXdgDataHome) {
    struct Case {
        PathEnvironment env;
        std::string expected;
    };
    const Case cases[] = {
        {{"/home/ann", "", ""}, "/home/ann/.local/share/avatar-maker"},
        {{"/home/ann/", "", ""}, "/home/ann/.local/share/avatar-maker"},
        {{"/home/ann", "/data", ""}, "/data/avatar-maker"},
        {{"/home/ann", "/data/", ""}, "/data/avatar-maker"},
        {{"/home/ann", "relative/share", ""}, "/home/ann/.local/share/avatar-maker"},
        {{"", "", ""}, "/.local/share/avatar-maker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.home + " | " + c.env.xdgDataHome);
        EXPECT_EQ(Paths::DataDirectory(c.env), c.expected);
    }
}

TEST(PathsTest, UserDirsFileFollowsXdgConfigHome) {
    EXPECT_EQ(Paths::UserDirsFile({"/home/ann", "", ""}), "/home/ann/.config/user-dirs.dirs");
    EXPECT_EQ(Paths::UserDirsFile({"/home/ann", "", "/etc/ann"}), "/etc/ann/user-dirs.dirs");
    EXPECT_EQ(Paths::UserDirsFile({"/home/ann", "", "conf"}), "/home/ann/.config/user-dirs.dirs");
}

TEST(PathsTest, PicturesDirectoryComesFromTheUserDirsText) {
    const PathEnvironment env{"/home/ann", "", ""};
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", "/home/ann/Pictures"},
        {"# written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/media/photos\"\r\n", "/media/photos"},
        {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"  ", "/home/ann/My \"Shots\""},
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/ann"},
        {"#XDG_PICTURES_DIR=\"$HOME/Hidden\"", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"relative\"", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"", "/home/ann/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Paths::PicturesDirectory(env, c.text), c.expected);
    }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
  public:
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            it->second ? ::setenv(it->first, it->second->c_str(), 1) : ::unsetenv(it->first);
        }
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST(PathsTest, CurrentPathsReadTheProcessEnvironmentAndUserDirsFile) {
    char pattern[] = "/tmp/am-paths-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::filesystem::path home = pattern;
    ScopedEnvironment env;
    env.Set("HOME", home.string());
    env.Set("XDG_DATA_HOME", "");
    env.Set("XDG_CONFIG_HOME", (home / "conf").string());
    EXPECT_EQ(Paths::CurrentDataDirectory(), (home / ".local/share/avatar-maker").string());
    EXPECT_EQ(Paths::CurrentPicturesDirectory(), (home / "Pictures").string());

    std::filesystem::create_directory(home / "conf");
    std::ofstream(home / "conf/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(Paths::CurrentPicturesDirectory(), (home / "Fotos").string());
    std::filesystem::remove_all(home);
}

} // namespace
