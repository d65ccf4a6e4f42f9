#pragma once
// BackgroundJob: one piece of work for the offline banners (a parse, a picture decode) on a worker
// thread of its own, so that the frame thread never waits for outside input; the frame thread asks
// each frame whether it is done and takes the result there. The work touches only its own copies.
// Where the program has no threads (a page), the work runs at once in Start and is ready at the next
// question.

#include "platform/threads/ParallelFor.h"

#include <chrono>
#include <exception>
#include <future>
#include <utility>

template <class T> class BackgroundJob {
  public:
    BackgroundJob() = default;

    template <class Work> static BackgroundJob Start(Work work) {
        BackgroundJob job;
        if constexpr (ParallelFor::kThreadsAvailable) {
            job.result = std::async(std::launch::async, std::move(work));
        } else {
            std::promise<T> done;
            try {
                done.set_value(work());
            } catch (...) {
                done.set_exception(std::current_exception());
            }
            job.result = done.get_future();
        }
        return job;
    }

    // Started and not yet taken.
    bool Running() const { return result.valid(); }
    bool Ready() const {
        return result.valid() && result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Still at work on its thread.
    bool Working() const { return Running() && !Ready(); }
    // Returns once the work is done (at once when none was started).
    void Wait() const {
        if (result.valid()) {
            result.wait();
        }
    }
    // Only once Ready().
    T Take() { return result.get(); }

  private:
    std::future<T> result;
};
