#pragma once
// ParallelFor: runs independent pieces of one computation (bands of picture rows, pictures to
// decode) on a few short-lived worker threads and the calling thread, and returns when all are done.
// The pieces must touch only their own outputs and read shared inputs; nothing else is locked.

#include <cstddef>
#include <functional>

class ParallelFor {
  public:
    // How many threads Run uses for `count` pieces when asked for `threads` (0: one per processor the process
    // may use).
    static unsigned WorkerCount(std::size_t count, unsigned threads);

    // Calls piece(index, worker) once for every index in 0..count-1, worker being 0..WorkerCount-1
    // (0 is the calling thread), so each worker can keep its own scratch memory.
    static void Run(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t index, unsigned worker)>& piece);
};
