/*
 * Builds the data and pictures paths from three environment values. Each lookup prefers the XDG
 * setting and falls back to a folder under the home directory, with "/" standing in for an empty
 * home. For pictures, the text of the user-dirs file is scanned line by line, and its entry is
 * unquoted and expanded. The Current functions gather the real environment and file text, then
 * hand them to the pure functions.
 */
#include "platform/system/Paths.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// XDG directories given as relative paths are invalid and must be ignored.
bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string HomeOrRoot(const PathEnvironment& env) {
    return env.home.empty() ? "/" : env.home;
}

// The base must not be empty, since back() is undefined then; callers pass an absolute path or the
// result of HomeOrRoot. The slash test turns "/" and ".config" into "/.config", not "//.config".
std::string Under(const std::string& base, std::string_view rest) {
    return base.back() == '/' ? base + std::string(rest) : base + "/" + std::string(rest);
}

std::string_view Trim(std::string_view text) {
    // The carriage return is included because getline removes only the newline from a line ending
    // in CRLF.
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The text between the double quotes, with backslash escapes undone; none when not quoted.
std::optional<std::string> Unquote(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it taken literally, so "a\"b" in quotes
        // yields a"b. The bound keeps the closing quote from being taken as the escaped character:
        // a backslash right before it is kept as it is.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        out += value[i];
    }
    return out;
}

// The XDG_PICTURES_DIR value as a path, or none when absent or unusable.
std::optional<std::string> PicturesEntry(const PathEnvironment& env, std::string_view text) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    std::optional<std::string> found;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::string_view trimmed = Trim(line);
        if (trimmed.starts_with(key)) {
            // A later entry replaces an earlier one, even when it is unquoted and so resets the
            // result to none.
            found = Unquote(Trim(trimmed.substr(key.size())));
        }
    }
    if (!found) {
        return std::nullopt;
    }
    if (found->starts_with("$HOME")) {
        std::string rest = found->substr(5);
        // Refuses names that merely begin with the same letters, such as "$HOMES/x".
        if (!rest.empty() && rest.front() != '/') {
            return std::nullopt;
        }
        // "$HOME" and "$HOME/" both mean the home directory itself. For "$HOME/Bilder" the rest is
        // "/Bilder", whose slash is cut because Under adds its own.
        return rest.size() <= 1 ? HomeOrRoot(env) : Under(HomeOrRoot(env), rest.substr(1));
    }
    return IsAbsolute(*found) ? found : std::nullopt;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string PasswordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry;
    passwd* result = nullptr;
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves result null,
    // so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result) {
        return {};
    }
    // pw_dir points into the local buffer; returning a string copies it before the buffer goes.
    return result->pw_dir ? result->pw_dir : "";
}

} // namespace

std::string Paths::DataDirectory(const PathEnvironment& env) {
    std::string base = IsAbsolute(env.xdgDataHome) ? env.xdgDataHome : Under(HomeOrRoot(env), ".local/share");
    return Under(base, AppFolder);
}

std::string Paths::UserDirsFile(const PathEnvironment& env) {
    std::string base = IsAbsolute(env.xdgConfigHome) ? env.xdgConfigHome : Under(HomeOrRoot(env), ".config");
    return Under(base, "user-dirs.dirs");
}

std::string Paths::PicturesDirectory(const PathEnvironment& env, std::string_view userDirsText) {
    std::optional<std::string> entry = PicturesEntry(env, userDirsText);
    return entry ? *entry : Under(HomeOrRoot(env), "Pictures");
}

PathEnvironment Paths::CurrentEnvironment() {
    PathEnvironment env{Variable("HOME"), Variable("XDG_DATA_HOME"), Variable("XDG_CONFIG_HOME")};
    // An empty HOME is treated like an unset one.
    if (env.home.empty()) {
        env.home = PasswordHome();
    }
    return env;
}

std::string Paths::CurrentDataDirectory() {
    return DataDirectory(CurrentEnvironment());
}

std::string Paths::CurrentPicturesDirectory() {
    PathEnvironment env = CurrentEnvironment();
    std::ifstream file(UserDirsFile(env));
    std::ostringstream text;
    // When the file cannot be opened nothing is copied, the text stays empty, and
    // PicturesDirectory falls back to the folder under home.
    text << file.rdbuf();
    return PicturesDirectory(env, text.str());
}
