#pragma once
// JobPool: runs independent jobs on every core and gathers the errors they report.

#include "platform/base/Result.h"

#include <functional>
#include <string>
#include <vector>

class JobPool {
  public:
    using Job = std::function<Status()>;

    // Runs every job once, on up to `threads` threads (0: one per core). Returns the error texts of
    // the jobs that failed, in job order.
    static std::vector<std::string> Run(const std::vector<Job>& jobs, unsigned threads = 0);
};
