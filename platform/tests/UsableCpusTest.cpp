#include "platform/threads/UsableCpus.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <map>
#include <thread>

namespace {

TEST(UsableCpusTest, QuotaLinesOfCpuMax) {
    struct Case {
        const char* text;
        std::optional<unsigned> cpus;
    };
    const Case cases[] = {
        {"max 100000\n", std::nullopt}, // no limit
        {"500000 100000\n", 5u},        // five processors' worth
        {"250000 100000\n", 3u},        // a part of a processor still gets a thread
        {"50000 100000\n", 1u},         // under one processor: one thread
        {"  200000   100000  \n", 2u},  // spacing as written by hand
        {"100000\n", std::nullopt},     // no period
        {"0 100000\n", std::nullopt},   // not a quota
        {"200000 0\n", std::nullopt},   // no period to divide by
        {"-1 100000\n", std::nullopt},  // cgroup v1 spelling of no limit
        {"12x 100000\n", std::nullopt}, // damaged
        {"", std::nullopt},
        {"99999999999999 1\n", 8192u}, // absurd quotas stay within the mask's range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsableCpus::QuotaCpus(c.text), c.cpus) << '"' << c.text << '"';
    }
}

TEST(UsableCpusTest, CgroupPathFromProcSelfCgroup) {
    EXPECT_EQ(UsableCpus::CgroupPath("0::/user.slice/user-1000.slice/session-3.scope\n"),
              "/user.slice/user-1000.slice/session-3.scope");
    EXPECT_EQ(UsableCpus::CgroupPath("0::/\n"), ""); // a container's own root
    // A hybrid host lists v1 controllers before the unified line.
    EXPECT_EQ(UsableCpus::CgroupPath("12:cpu,cpuacct:/docker/abc\n1:name=systemd:/x\n0::/docker/abc\n"),
              "/docker/abc");
    EXPECT_EQ(UsableCpus::CgroupPath("12:cpu,cpuacct:/docker/abc\n"), std::nullopt); // v1 only
    EXPECT_EQ(UsableCpus::CgroupPath(""), std::nullopt);
}

TEST(UsableCpusTest, TheSmallestQuotaOnThePathToTheRootHolds) {
    const std::map<std::string, std::string> files = {
        {"", "max 100000\n"},
        {"/machine", "800000 100000\n"},
        {"/machine/guest", "300000 100000\n"},
        {"/machine/guest/app", "max 100000\n"},
    };
    const auto read = [&files](const std::string& path) -> std::optional<std::string> {
        auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    EXPECT_EQ(UsableCpus::PathQuota("/machine/guest/app", read), 3u);
    EXPECT_EQ(UsableCpus::PathQuota("/machine", read), 8u);
    EXPECT_EQ(UsableCpus::PathQuota("/elsewhere/deep", read), std::nullopt); // no file, or no limit
    EXPECT_EQ(UsableCpus::PathQuota("", read), std::nullopt);
}

TEST(UsableCpusTest, ProcessorLists) {
    EXPECT_EQ(UsableCpus::ListedCpus("0-14\n"), 15u);
    EXPECT_EQ(UsableCpus::ListedCpus("0-3,8,10-11"), 7u);
    EXPECT_EQ(UsableCpus::ListedCpus("5"), 1u);
    EXPECT_EQ(UsableCpus::ListedCpus(""), 0u);
    EXPECT_EQ(UsableCpus::ListedCpus("3-1"), 0u);
    EXPECT_EQ(UsableCpus::ListedCpus("0-3,x"), 0u);
}

TEST(UsableCpusTest, QuotaCapsTheAffinity) {
    EXPECT_EQ(UsableCpus::Combine(15, std::nullopt), 15u);
    EXPECT_EQ(UsableCpus::Combine(15, 5u), 5u);
    EXPECT_EQ(UsableCpus::Combine(2, 5u), 2u);
    EXPECT_EQ(UsableCpus::Combine(0, std::nullopt), 1u);
}

// A thread pinned to one processor, as `taskset -c 0` pins a process, is counted as one.
TEST(UsableCpusTest, MeasureFollowsTheAffinityMask) {
    unsigned measured = 0;
    bool pinned = false;
    std::thread probe([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) != 0) {
            return;
        }
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) {
            ++first;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        pinned = sched_setaffinity(0, sizeof one, &one) == 0;
        measured = UsableCpus::Measure();
    });
    probe.join();
    ASSERT_TRUE(pinned);
    EXPECT_EQ(measured, 1u);
    EXPECT_GE(UsableCpus::Count(), 1u);
}

} // namespace
