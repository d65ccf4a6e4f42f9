#include "platform/files/DataDirectoryLock.h"

#include "platform/files/DataDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

Result<std::unique_ptr<DataDirectoryLock>> DataDirectoryLock::Acquire(const DataDirectory& directory) {
    Result<std::string> path = directory.Join(kFileName);
    if (!path) {
        return MakeError(path.error());
    }
    // A link in the lock's place is refused, not followed: the lock would create or lock whatever it
    // points at. Only a regular file is taken (a FIFO would block here).
    int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return MakeError("cannot open the lock file " + *path + ": " + Reason(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return MakeError("cannot open the lock file " + *path + ": it is not a regular file");
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return MakeError("the data directory " + directory.Root() +
                             " is in use by another Avatar Maker; close that one, or give this one "
                             "another folder with --data-dir");
        }
        return MakeError("cannot lock the data directory " + directory.Root() + ": " + Reason(error));
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    ::close(fd); // drops the lock
}
