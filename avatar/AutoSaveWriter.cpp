#include "avatar/AutoSaveWriter.h"

#include "platform/threads/ParallelFor.h"

#include <utility>

AutoSaveWriter::AutoSaveWriter(DataDirectory data) : data(std::move(data)) {}

AutoSaveWriter::~AutoSaveWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

void AutoSaveWriter::Post(std::string name, std::string text) {
    if (!ParallelFor::kThreadsAvailable) {
        Status written = data.WriteAllText(name, text); // no thread to hand it to (a page): here
        std::lock_guard lock(mutex);
        result = std::move(written);
        return;
    }
    {
        std::lock_guard lock(mutex);
        pending = Job{std::move(name), std::move(text)};
        if (!thread.joinable()) {
            thread = std::thread([this] { Run(); });
        }
    }
    wake.notify_all();
}

void AutoSaveWriter::Wait() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !pending && !writing; });
}

std::optional<Status> AutoSaveWriter::TakeResult() {
    std::lock_guard lock(mutex);
    return std::exchange(result, std::nullopt);
}

// A write asked for before the stop still runs: the stop comes with the app's end, when that text
// is the newest avatar there is.
void AutoSaveWriter::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (!pending) {
            return;
        }
        Job job = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();
        Status written = data.WriteAllText(job.name, job.text);
        lock.lock();
        writing = false;
        result = std::move(written);
        idle.notify_all();
    }
}
