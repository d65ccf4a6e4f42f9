#include "platform/threads/UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr const char* kCgroupMount = "/sys/fs/cgroup";
// Affinity masks are read for machines of up to this many processors.
constexpr int kMaxCpus = 8192;

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<unsigned long long> Number(std::string_view text) {
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

unsigned AffinityCount() {
#ifdef __EMSCRIPTEN__
    return 1; // a page without threads runs on the one thread it has
#else
    cpu_set_t* set = CPU_ALLOC(kMaxCpus);
    if (set == nullptr) {
        return 0;
    }
    const std::size_t size = CPU_ALLOC_SIZE(kMaxCpus);
    CPU_ZERO_S(size, set);
    const int count = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    return static_cast<unsigned>(std::max(count, 0));
#endif
}

// The value of a "Name:\tvalue" line of /proc/self/status.
std::string_view StatusField(std::string_view status, std::string_view name) {
    std::size_t at = 0;
    while (at < status.size()) {
        std::size_t end = std::min(status.find('\n', at), status.size());
        std::string_view line = status.substr(at, end - at);
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return Trim(line.substr(name.size() + 1));
        }
        at = end + 1;
    }
    return {};
}

} // namespace

unsigned UsableCpus::Count() {
    static const unsigned count = Measure();
    return count;
}

unsigned UsableCpus::Measure() {
    unsigned affinity = AffinityCount();
    if (affinity == 0) {
        // The kernel refused the mask (more processors than it holds): its list in the status file.
        const std::string status = ReadText("/proc/self/status").value_or("");
        affinity = ListedCpus(StatusField(status, "Cpus_allowed_list"));
    }
    if (affinity == 0) {
        affinity = std::max(1u, std::thread::hardware_concurrency());
    }
    std::optional<unsigned> quota;
    if (std::optional<std::string> cgroup = ReadText("/proc/self/cgroup")) {
        if (std::optional<std::string> path = CgroupPath(*cgroup)) {
            quota = PathQuota(*path, [](const std::string& at) {
                return ReadText(std::string(kCgroupMount) + at + "/cpu.max");
            });
        }
    }
    return Combine(affinity, quota);
}

std::optional<unsigned> UsableCpus::QuotaCpus(std::string_view cpuMax) {
    std::string_view line = Trim(cpuMax);
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<unsigned long long> quota = Number(line.substr(0, space));
    std::optional<unsigned long long> period = Number(Trim(line.substr(space + 1)));
    if (!quota || !period || *period == 0 || *quota == 0) {
        return std::nullopt; // "max", or not a quota at all
    }
    unsigned long long cpus = (*quota + *period - 1) / *period;
    return static_cast<unsigned>(std::clamp<unsigned long long>(cpus, 1, kMaxCpus));
}

std::optional<std::string> UsableCpus::CgroupPath(std::string_view procSelfCgroup) {
    std::size_t start = 0;
    while (start < procSelfCgroup.size()) {
        std::size_t end = procSelfCgroup.find('\n', start);
        if (end == std::string_view::npos) {
            end = procSelfCgroup.size();
        }
        std::string_view line = procSelfCgroup.substr(start, end - start);
        if (line.starts_with("0::/")) {
            std::string_view path = Trim(line.substr(3));
            // "/" is the root itself: its cpu.max sits straight under the mount.
            return std::string(path == "/" ? std::string_view() : path);
        }
        start = end + 1;
    }
    return std::nullopt;
}

unsigned UsableCpus::ListedCpus(std::string_view cpuList) {
    unsigned count = 0;
    std::string_view rest = Trim(cpuList);
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::size_t dash = item.find('-');
        std::optional<unsigned long long> first = Number(item.substr(0, dash));
        std::optional<unsigned long long> last =
            dash == std::string_view::npos ? first : Number(item.substr(dash + 1));
        if (!first || !last || *last < *first || *last >= kMaxCpus) {
            return 0;
        }
        count += static_cast<unsigned>(*last - *first + 1);
    }
    return count;
}

unsigned UsableCpus::Combine(unsigned affinity, std::optional<unsigned> quota) {
    unsigned count = std::max(1u, affinity);
    return quota ? std::max(1u, std::min(count, *quota)) : count;
}
