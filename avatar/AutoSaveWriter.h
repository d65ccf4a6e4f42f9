#pragma once
// AutoSaveWriter: writes the automatic avatar file on a thread of its own, so that the save a short
// while after a change costs the frame thread nothing. One write runs at a time; a text posted while
// one waits replaces it, so only the newest avatar reaches the disk. The outcome of each write is
// picked up on the frame thread (nothing is logged from the writer's thread). Without threads (a
// page) the write runs in Post.

#include "platform/base/Result.h"
#include "platform/files/DataDirectory.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class AutoSaveWriter {
  public:
    explicit AutoSaveWriter(DataDirectory data);
    ~AutoSaveWriter();
    AutoSaveWriter(const AutoSaveWriter&) = delete;
    AutoSaveWriter& operator=(const AutoSaveWriter&) = delete;

    // Writes `text` to the data directory file `name` (atomically, as every write there is).
    void Post(std::string name, std::string text);
    // Returns once nothing waits and nothing is being written, so that a write on the caller's thread
    // comes after every posted one.
    void Wait();
    // The outcome of the last finished write, once; none while nothing new has finished.
    std::optional<Status> TakeResult();

  private:
    struct Job {
        std::string name;
        std::string text;
    };
    void Run();

    DataDirectory data;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<Job> pending;
    std::optional<Status> result;
    bool writing = false;
    bool stopping = false;
    std::thread thread; // started at the first post
};
