#pragma once
// DataDirectoryLock: one running app per data directory, so that two instances never overwrite
// each other's automatic saves and preferences. It holds an exclusive lock on the file
// "avatar-maker.lock" in the directory for as long as it lives. The system drops the lock when the
// process ends, however it ends, so a crash leaves no stale lock behind.

#include "platform/base/Result.h"

#include <memory>
#include <string_view>

class DataDirectory;

class DataDirectoryLock {
  public:
    static constexpr std::string_view kFileName = "avatar-maker.lock";

    // The lock, or an error saying that the directory is in use (or that the lock file cannot be
    // made). Never waits.
    static Result<std::unique_ptr<DataDirectoryLock>> Acquire(const DataDirectory& directory);

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  private:
    explicit DataDirectoryLock(int fd) : fd(fd) {}

    int fd;
};
