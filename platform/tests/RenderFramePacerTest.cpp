#include "platform/render/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kPeriod = 1.0 / 60;
constexpr double kTolerance = 1e-9; // float arithmetic on the virtual clock

// A virtual clock whose sleeps move it forward, so a test can play frames of any length.
struct VirtualTime {
    double now = 100;
    std::vector<double> sleeps;

    FramePacer Pacer() {
        return FramePacer(
            60, [this] { return now; },
            [this](double seconds) {
                sleeps.push_back(seconds);
                now += seconds;
            });
    }
};

TEST(RenderFramePacerTest, ShortFramesSleepUntilTheNextFrameIsDue) {
    VirtualTime time;
    FramePacer pacer = time.Pacer();
    pacer.FrameDone(); // the first frame only starts the count
    EXPECT_TRUE(time.sleeps.empty());
    for (int frame = 0; frame < 3; ++frame) {
        time.now += 0.005; // work for 5 ms
        pacer.FrameDone();
    }
    ASSERT_EQ(time.sleeps.size(), 3u);
    for (double sleep : time.sleeps) {
        EXPECT_NEAR(sleep, kPeriod - 0.005, kTolerance);
    }
    EXPECT_NEAR(time.now, 100 + 3 * kPeriod, kTolerance); // frames start on a steady beat
}

TEST(RenderFramePacerTest, ASlightlyLateFrameIsMadeUpByTheNextOne) {
    VirtualTime time;
    FramePacer pacer = time.Pacer();
    pacer.FrameDone();
    time.now += kPeriod + 0.004; // late by 4 ms: no sleep
    pacer.FrameDone();
    EXPECT_TRUE(time.sleeps.empty());
    time.now += 0.002;
    pacer.FrameDone();
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.now, 100 + 2 * kPeriod, kTolerance);
}

TEST(RenderFramePacerTest, AFrameLateByMoreThanAFrameRestartsTheBeatInsteadOfRushing) {
    VirtualTime time;
    FramePacer pacer = time.Pacer();
    pacer.FrameDone();
    time.now += 0.2; // a long stall
    pacer.FrameDone();
    const double stallEnd = time.now;
    time.now += 0.005;
    pacer.FrameDone();
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], kPeriod - 0.005, kTolerance);
    EXPECT_NEAR(time.now, stallEnd + kPeriod, kTolerance);
}

} // namespace
