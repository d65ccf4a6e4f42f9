/*
 * Turns plain file names into paths below one root directory and does the file work on them.
 * Methods that take a name pass it through Join first, so a refused name ends the call before the
 * file system is touched. Reads share one loop over the system's read call, while writes and
 * renames are handed to AtomicFile. The object holds just the root's path and no open descriptor,
 * and failures come back as a Status or Result that names the path.
 */
#include "platform/files/DataDirectory.h"

#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The set is given with its length, 3, because a plain literal would end at the NUL and let names
// holding one through. "a/b" is refused, while "a..b" passes.
bool IsRefusedName(std::string_view name) {
    return name.empty() || name == "." || name == ".." ||
           name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

// Reads the whole file into `out` (a std::string or a byte vector).
template <typename Buffer> Status ReadWhole(const std::string& path, Buffer& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return MakeError("cannot read " + path + ": " + Reason(errno));
    }
    char chunk[16384];
    while (true) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved first, because close may overwrite errno.
            int error = errno;
            ::close(fd);
            return MakeError("cannot read " + path + ": " + Reason(error));
        }
        if (got == 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    ::close(fd);
    return Status::Ok();
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a line feed `end` is npos, and substr then takes all the remaining text.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // The npos case needs its own branch: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace

Result<DataDirectory> DataDirectory::Open(const std::string& root) {
    if (root.empty()) {
        return MakeError("cannot use the data directory: no path given");
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) {
        return MakeError("cannot create the data directory " + root + ": " + error.message());
    }
    if (!std::filesystem::is_directory(root, error)) {
        return MakeError("cannot use the data directory " + root + ": not a directory");
    }
    std::string trimmed = root;
    // "/data//" becomes "/data", but "/" stays whole, which is why Join treats that root
    // separately to avoid "//name".
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    return DataDirectory(trimmed);
}

Result<std::string> DataDirectory::Join(std::string_view name) const {
    if (IsRefusedName(name)) {
        return MakeError("refused file name \"" + std::string(name) + "\" in the data directory " + root +
                         ": a plain file name is needed");
    }
    return root == "/" ? root + std::string(name) : root + "/" + std::string(name);
}

bool DataDirectory::Exists(std::string_view name) const {
    Result<std::string> path = Join(name);
    struct stat info;
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // existing.
    return path && ::lstat(path->c_str(), &info) == 0;
}

Result<std::string> DataDirectory::ReadAllText(std::string_view name) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    std::string text;
    AM_TRY(ReadWhole(path, text));
    return text;
}

Result<std::vector<std::uint8_t>> DataDirectory::ReadAllBytes(std::string_view name) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    std::vector<std::uint8_t> bytes;
    AM_TRY(ReadWhole(path, bytes));
    return bytes;
}

Result<std::vector<std::string>> DataDirectory::ReadLines(std::string_view name) const {
    AM_TRY_ASSIGN(std::string text, ReadAllText(name));
    return SplitLines(text);
}

Status DataDirectory::WriteAllText(std::string_view name, std::string_view text) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    return AtomicFile::Write(path, text);
}

Status DataDirectory::WriteAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    return AtomicFile::Write(path, bytes);
}

Status DataDirectory::Delete(std::string_view name) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return MakeError("cannot delete " + path + ": " + Reason(errno));
    }
    return Status::Ok();
}

Status DataDirectory::Move(std::string_view from, std::string_view to) const {
    AM_TRY_ASSIGN(std::string fromPath, Join(from));
    AM_TRY_ASSIGN(std::string toPath, Join(to));
    return AtomicFile::Rename(fromPath, toPath);
}

Result<std::int64_t> DataDirectory::LastWriteTime(std::string_view name) const {
    AM_TRY_ASSIGN(std::string path, Join(name));
    struct stat info;
    // Unlike Exists, stat follows a symbolic link and gives the time of its target.
    if (::stat(path.c_str(), &info) != 0) {
        return MakeError("cannot read the time of " + path + ": " + Reason(errno));
    }
    return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

// Works in two passes, listing first and removing after, because it is unspecified whether a
// directory iterator notices entries removed during the walk. A listing error ends the first pass,
// and what was found until then is still removed.
DataDirectory::Sweep DataDirectory::SweepTemporaryFiles() const {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from `error`, so that one entry whose type cannot be read does not end the
        // listing.
        std::error_code kind;
        if (AtomicFile::IsTemporaryName(it->path().filename().string()) && it->is_regular_file(kind)) {
            found.push_back(it->path());
        }
    }
    Sweep sweep;
    for (const std::filesystem::path& path : found) {
        std::error_code sizeError;
        // Taken before the unlink, after which there is no file to measure. If the size cannot be
        // read, the file still counts but adds 0 bytes.
        std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        if (::unlink(path.c_str()) == 0) {
            ++sweep.files;
            sweep.bytes += sizeError ? 0 : size;
        }
    }
    return sweep;
}
