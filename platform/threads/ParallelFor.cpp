#include "platform/threads/ParallelFor.h"

#include "platform/threads/UsableCpus.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

unsigned ParallelFor::WorkerCount(std::size_t count, unsigned threads) {
    if (!kThreadsAvailable) {
        return 1;
    }
    if (threads == 0) {
        threads = UsableCpus::Count();
    }
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
}

void ParallelFor::Run(std::size_t count, unsigned threads,
                      const std::function<void(std::size_t index, unsigned worker)>& piece) {
    unsigned workers = WorkerCount(count, threads);
    std::atomic<std::size_t> next{0};
    auto work = [&](unsigned worker) {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            piece(i, worker);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    for (unsigned worker = 1; worker < workers; ++worker) {
        helpers.emplace_back(work, worker);
    }
    work(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}
