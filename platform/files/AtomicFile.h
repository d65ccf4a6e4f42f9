#pragma once
// AtomicFile: replaces a whole file so that a crash or power cut at any moment leaves either the old
// content or the new one on disk, never a mix. Also the durable rename used to move files into place.

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class AtomicFile {
  public:
    // Writes the bytes to a fresh temporary file beside `path`, flushes it to the disk, renames it over
    // `path` and flushes the directory. On failure the previous file is untouched, the temporary file
    // is removed and the error names `path`, the step that failed and the system's reason.
    static Status Write(const std::string& path, std::string_view bytes);
    static Status Write(const std::string& path, std::span<const std::uint8_t> bytes);

    // Write in two steps, for files made at once on several threads but put in place in order:
    // Stage writes and flushes the temporary file (any thread); Commit renames it over the path and
    // flushes the directory. The errors are Write's; a staged file never committed is removed.
    class Staged {
      public:
        Staged(Staged&& other) noexcept;
        Staged& operator=(Staged&& other) noexcept;
        Staged(const Staged&) = delete;
        Staged& operator=(const Staged&) = delete;
        ~Staged();
        Status Commit();

      private:
        friend class AtomicFile;
        Staged(std::string path, std::string temporary);
        std::string path;
        std::string temporary; // empty once committed or moved from
    };
    static Result<Staged> Stage(const std::string& path, std::string_view bytes);
    static Result<Staged> Stage(const std::string& path, std::span<const std::uint8_t> bytes);

    // Renames `from` to `to` in one step (replacing `to`) and flushes the directory of `to`.
    static Status Rename(const std::string& from, const std::string& to);

    // Whether a file name has the form of a temporary file of Write ("." + name + ".tmp-" + process
    // id + "-" + number): what a write cut short by a crash leaves behind.
    static bool IsTemporaryName(std::string_view name);

  private:
    static std::string TemporaryPath(const std::string& path);
    static Status SyncDirectoryOf(const std::string& path);
};
