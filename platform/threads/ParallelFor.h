#pragma once
// ParallelFor: runs independent pieces of one computation (bands of picture rows, pictures to
// decode) on a few short-lived worker threads and the calling thread, and returns when all are done.
// The pieces must touch only their own outputs and read shared inputs; nothing else is locked.
// Where the program has no threads (a page served as plain files), everything runs on the calling
// thread, in index order.

#include <cstddef>
#include <functional>

class ParallelFor {
  public:
    // False in a program built without threads: no thread may be started, and the callers that
    // would hand work to one do it themselves.
    static constexpr bool kThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    // How many threads Run uses for `count` pieces when asked for `threads` (0: one per processor the process
    // may use).
    static unsigned WorkerCount(std::size_t count, unsigned threads);

    // Calls piece(index, worker) once for every index in 0..count-1, worker being 0..WorkerCount-1
    // (0 is the calling thread), so each worker can keep its own scratch memory.
    static void Run(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t index, unsigned worker)>& piece);
};
