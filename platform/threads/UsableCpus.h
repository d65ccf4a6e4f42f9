#pragma once
// UsableCpus: how many threads are worth starting, from the processors this process may actually run
// on (its affinity mask, as `taskset` or a container's cpuset sets it) capped by a cgroup v2 CPU
// quota (`cpu.max` of its cgroup or any parent, as a container's CPU limit sets it). The core count
// of the machine says neither.
//
// The parsers take the files' text so that the rules can be checked on fixtures.

#include <optional>
#include <string>
#include <string_view>

class UsableCpus {
  public:
    // The count for this process, measured once and kept (at least 1).
    static unsigned Count();
    // Measured now, for the calling thread's affinity and the process's cgroup.
    static unsigned Measure();

    // The processors a quota line of `cpu.max` allows, rounded up: "250000 100000" gives 3, "max 100000"
    // or text that is no quota gives none.
    static std::optional<unsigned> QuotaCpus(std::string_view cpuMax);
    // The cgroup v2 path of the process from the text of /proc/self/cgroup (the "0::" line), or none
    // on a cgroup v1 host.
    static std::optional<std::string> CgroupPath(std::string_view procSelfCgroup);
    // The number of processors in a list such as "0-3,8,10-11" (the kernel's cpulist format, as in
    // Cpus_allowed_list of /proc/self/status or a cgroup's cpuset.cpus.effective); 0 when unreadable.
    static unsigned ListedCpus(std::string_view cpuList);
    // The smallest quota along the cgroup path and its parents, up to the root. `readCpuMax` gives
    // the text of `cpu.max` under the cgroup mount for a path ("" for the root), or none.
    template <typename ReadCpuMax>
    static std::optional<unsigned> PathQuota(std::string path, const ReadCpuMax& readCpuMax);
    // The affinity count capped by the quota; never below 1.
    static unsigned Combine(unsigned affinity, std::optional<unsigned> quota);
};

template <typename ReadCpuMax>
std::optional<unsigned> UsableCpus::PathQuota(std::string path, const ReadCpuMax& readCpuMax) {
    std::optional<unsigned> smallest;
    for (;;) {
        if (std::optional<std::string> text = readCpuMax(path)) {
            std::optional<unsigned> quota = QuotaCpus(*text);
            if (quota && (!smallest || *quota < *smallest)) {
                smallest = quota;
            }
        }
        std::size_t slash = path.rfind('/');
        if (path.empty() || slash == std::string::npos) {
            return smallest;
        }
        path.erase(slash);
    }
}
