#include "tools/content/JobPool.h"

#include "platform/threads/UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <thread>

std::vector<std::string> JobPool::Run(const std::vector<Job>& jobs, unsigned threads) {
    if (threads == 0) {
        threads = UsableCpus::Count();
    }
    threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<size_t>(jobs.size(), 1)));
    std::vector<std::string> errors(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Status status = jobs[i]();
            if (!status) {
                errors[i] = status.error();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    std::erase_if(errors, [](const std::string& e) { return e.empty(); });
    return errors;
}
