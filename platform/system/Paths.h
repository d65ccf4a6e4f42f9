#pragma once
// Paths: where the desktop build keeps its data and puts exported pictures, following the XDG base
// directory and user directory conventions. The rules are pure functions of the environment given,
// so tests pass their own; the Current* helpers read the running process's environment.

#include <string>
#include <string_view>

// The part of the environment the rules look at; an unset variable is an empty text.
struct PathEnvironment {
    std::string home;          // HOME
    std::string xdgDataHome;   // XDG_DATA_HOME
    std::string xdgConfigHome; // XDG_CONFIG_HOME
};

class Paths {
  public:
    static constexpr std::string_view AppFolder = "avatar-maker";

    // XDG_DATA_HOME (when absolute) or HOME + "/.local/share", then "/avatar-maker".
    static std::string DataDirectory(const PathEnvironment& env);
    // The file naming the user's folders: XDG_CONFIG_HOME (when absolute) or HOME + "/.config", then
    // "/user-dirs.dirs".
    static std::string UserDirsFile(const PathEnvironment& env);
    // The pictures folder: the XDG_PICTURES_DIR line of the user-dirs text ("$HOME/..." or an
    // absolute path, in double quotes, with backslash escapes), else HOME + "/Pictures".
    static std::string PicturesDirectory(const PathEnvironment& env, std::string_view userDirsText);

    // The running process's environment; HOME falls back to the password database.
    static PathEnvironment CurrentEnvironment();
    static std::string CurrentDataDirectory();
    // Reads the user-dirs file when there is one.
    static std::string CurrentPicturesDirectory();
};
