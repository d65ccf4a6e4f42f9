#include "platform/native/desktop/UniqueFile.h"

#include "platform/files/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Fills and closes an open file, flushed to the disk; returns 0 or the errno.
int Fill(int fd, std::span<const std::uint8_t> bytes) {
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Links don't exist on this file system (FAT, some network shares).
#ifndef __EMSCRIPTEN__
bool NoLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV;
}
#endif

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Claims the first free variant with an exclusive create and writes into it.
Result<std::string> WriteInPlace(const std::string& folder, std::string_view fileName,
                                 std::span<const std::uint8_t> bytes) {
    for (int n = 1; n <= UniqueFile::kMaxVariants + 1; ++n) {
        std::string path = Join(folder, UniqueFile::Variant(fileName, n));
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return MakeError("cannot create " + path + ": " + Reason(errno));
        }
        if (int error = Fill(fd, bytes); error != 0) {
            ::unlink(path.c_str());
            return MakeError("cannot write " + path + ": " + Reason(error));
        }
        SyncFolder(folder);
        return path;
    }
    return MakeError("cannot write " + Join(folder, std::string(fileName)) +
                     ": every variant of the name is taken");
}

#ifndef __EMSCRIPTEN__
// Links the finished temporary file under the first free variant; none when links are not possible.
Result<std::string> LinkFree(const std::string& folder, std::string_view fileName,
                             const std::string& temporary, bool& noLinks) {
    for (int n = 1; n <= UniqueFile::kMaxVariants + 1; ++n) {
        std::string path = Join(folder, UniqueFile::Variant(fileName, n));
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            return path;
        }
        if (errno == EEXIST) {
            continue;
        }
        noLinks = NoLinks(errno);
        return MakeError("cannot write " + path + ": " + Reason(errno));
    }
    return MakeError("cannot write " + Join(folder, std::string(fileName)) +
                     ": every variant of the name is taken");
}

// A hidden file beside the target, made with the usual permissions (mkstemp's would be private).
int OpenTemporary(const std::string& folder, std::string_view fileName, std::string& path) {
    int fd = -1;
    do {
        std::string unique = std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
        path = Join(folder, "." + std::string(fileName.substr(0, 200)) + ".tmp-" + unique);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && (errno == EEXIST || errno == EINTR));
    return fd;
}

#endif

} // namespace

std::string UniqueFile::Variant(std::string_view fileName, int n) {
    std::string name(fileName);
    if (n <= 1) {
        return name;
    }
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        dot = name.size();
    }
    return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

Result<std::string> UniqueFile::Write(const std::string& folder, std::string_view fileName,
                                      std::span<const std::uint8_t> bytes) {
    if (!IsPlainName(fileName)) {
        return MakeError("cannot write \"" + std::string(fileName) + "\" into " + folder +
                         ": not a plain file name");
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        return MakeError("cannot make the folder " + folder + ": " + made.message());
    }
#ifdef __EMSCRIPTEN__
    // The browser's file system has no links (it refuses them as "too many links"): claim in place.
    return WriteInPlace(folder, fileName, bytes);
#else
    std::string temporary;
    int fd = OpenTemporary(folder, fileName, temporary);
    if (fd < 0) {
        return MakeError("cannot write into " + folder + ": " + Reason(errno));
    }
    if (int error = Fill(fd, bytes); error != 0) {
        ::unlink(temporary.c_str());
        return MakeError("cannot write into " + folder + ": " + Reason(error));
    }
    bool noLinks = false;
    Result<std::string> linked = LinkFree(folder, fileName, temporary, noLinks);
    ::unlink(temporary.c_str());
    if (!linked && noLinks) {
        return WriteInPlace(folder, fileName, bytes);
    }
    if (linked) {
        SyncFolder(folder);
    }
    return linked;
#endif
}
