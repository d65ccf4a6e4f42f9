#include "platform/files/AtomicFile.h"

#include "platform/files/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// In a page the files live in memory and the page copies them to the browser's storage: a write is
// kept only once the page has done so, so every replaced file asks for a copy (the page runs one at
// a time, and one more when asked during it).
EM_JS(void, am_persist_storage, (), {
    if (Module.amPersist) {
        Module.amPersist();
    }
});
#endif

// Longest part of the target's name kept in the temporary name, so that the temporary name stays
// within the usual 255-byte limit of a file name even for long targets.
constexpr std::size_t kMaxNameInTemporary = 200;

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

Error Failure(const std::string& path, std::string_view step, int error) {
    return MakeError("cannot write " + path + ": " + std::string(step) + " failed: " + Reason(error));
}

std::string DirectoryOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Writes, flushes and closes the open temporary file; returns an error naming the step, or none.
Status FillTemporary(int fd, const std::string& path, std::string_view bytes) {
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error != 0) {
        ::close(fd);
        return Failure(path, "writing the temporary file", error);
    }
    if (::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        return Failure(path, "flushing the temporary file", error);
    }
    if (::close(fd) != 0) {
        return Failure(path, "closing the temporary file", errno);
    }
    return Status::Ok();
}

bool HasNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

} // namespace

Status AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Status AtomicFile::Write(const std::string& path, std::string_view bytes) {
    Result<Staged> staged = Stage(path, bytes);
    if (!staged) {
        return MakeError(staged.error());
    }
    return staged->Commit();
}

Result<AtomicFile::Staged> AtomicFile::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    return Stage(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<AtomicFile::Staged> AtomicFile::Stage(const std::string& path, std::string_view bytes) {
    if (path.empty() || HasNul(path)) {
        return MakeError("cannot write \"" + path + "\": not a valid file path");
    }
    std::string temporary;
    int fd = -1;
    do {
        temporary = TemporaryPath(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && (errno == EEXIST || errno == EINTR));
    if (fd < 0) {
        return Failure(path, "creating the temporary file " + temporary, errno);
    }
    Status filled = FillTemporary(fd, path, bytes);
    if (!filled) {
        ::unlink(temporary.c_str());
        return MakeError(filled.error());
    }
    return Staged(path, std::move(temporary));
}

AtomicFile::Staged::Staged(std::string path, std::string temporary)
    : path(std::move(path)), temporary(std::move(temporary)) {}

AtomicFile::Staged::Staged(Staged&& other) noexcept
    : path(std::move(other.path)), temporary(std::exchange(other.temporary, {})) {}

AtomicFile::Staged& AtomicFile::Staged::operator=(Staged&& other) noexcept {
    if (this != &other) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        path = std::move(other.path);
        temporary = std::exchange(other.temporary, {});
    }
    return *this;
}

AtomicFile::Staged::~Staged() {
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
    }
}

Status AtomicFile::Staged::Commit() {
    if (temporary.empty()) {
        return MakeError("cannot write " + path + ": nothing staged");
    }
    std::string staged = std::exchange(temporary, {});
    if (::rename(staged.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(staged.c_str());
        return Failure(path, "replacing the file", error);
    }
    return SyncDirectoryOf(path);
}

Status AtomicFile::Rename(const std::string& from, const std::string& to) {
    if (HasNul(from) || HasNul(to)) {
        return MakeError("cannot move \"" + from + "\" to \"" + to + "\": not a valid file path");
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return MakeError("cannot move " + from + " to " + to + ": " + Reason(errno));
    }
    return SyncDirectoryOf(to);
}

// A name in the target's directory that no other writer uses: the process id keeps processes apart
// and a random number keeps the writes of one process apart; O_EXCL settles any collision left.
bool AtomicFile::IsTemporaryName(std::string_view name) {
    constexpr std::string_view kMarker = ".tmp-";
    std::size_t marker = name.rfind(kMarker);
    if (name.size() < 2 || name.front() != '.' || marker == std::string_view::npos || marker < 2) {
        return false;
    }
    std::string_view unique = name.substr(marker + kMarker.size());
    std::size_t dash = unique.find('-');
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(unique.substr(0, dash)) &&
           digits(unique.substr(dash + 1));
}

std::string AtomicFile::TemporaryPath(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string().substr(0, kMaxNameInTemporary);
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::string unique = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
    return (directory / ("." + name + ".tmp-" + unique)).string();
}

// Makes the rename itself durable. File systems that cannot flush a directory say EINVAL; the
// rename is then as durable as that file system makes it, so it is not an error.
Status AtomicFile::SyncDirectoryOf(const std::string& path) {
    std::string directory = DirectoryOf(path);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Failure(path, "opening its directory to flush it", errno);
    }
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0 && error != EINVAL) {
        return Failure(path, "flushing its directory", error);
    }
#ifdef __EMSCRIPTEN__
    am_persist_storage();
#endif
    return Status::Ok();
}
