#pragma once
// DataDirectory: the app's private writable directory. Files are named by a plain file name, joined
// to the directory's path; every whole-file write replaces the file atomically (see AtomicFile).

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DataDirectory {
  public:
    // Uses `root` as the directory, creating it and its missing parents.
    static Result<DataDirectory> Open(const std::string& root);

    const std::string& Root() const { return root; }

    // The full path of a file in the directory. Refused: an empty name, ".", "..", and names holding
    // a path separator ('/' or '\\') or a NUL character, so that no name reaches outside.
    Result<std::string> Join(std::string_view name) const;

    // True when an entry of that name exists (normally a file; a refused name never exists).
    bool Exists(std::string_view name) const;

    Result<std::string> ReadAllText(std::string_view name) const;
    Result<std::vector<std::uint8_t>> ReadAllBytes(std::string_view name) const;
    // The text split at each line feed, a carriage return before it dropped (so CRLF files read as
    // LF ones). A final line feed ends the last line rather than starting an empty one: "a\nb\n" and
    // "a\r\nb" both give {"a", "b"}; an empty file gives no lines.
    Result<std::vector<std::string>> ReadLines(std::string_view name) const;

    Status WriteAllText(std::string_view name, std::string_view text) const;
    Status WriteAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) const;

    // Removes the file; a file that is already absent is success.
    Status Delete(std::string_view name) const;
    // Renames `from` to `to` in one step, replacing `to` when it exists.
    Status Move(std::string_view from, std::string_view to) const;
    // The time of the file's last change, in Unix seconds.
    Result<std::int64_t> LastWriteTime(std::string_view name) const;

    // What SweepTemporaryFiles removed.
    struct Sweep {
        int files = 0;
        std::uintmax_t bytes = 0;
    };
    // Removes the temporary files that writes cut short by a crash left in the directory. Only for a
    // directory no other program writes in at the moment (the app holds its DataDirectoryLock).
    Sweep SweepTemporaryFiles() const;

  private:
    explicit DataDirectory(std::string root) : root(std::move(root)) {}

    std::string root;
};
