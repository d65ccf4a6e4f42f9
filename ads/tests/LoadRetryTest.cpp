#include "ads/LoadRetry.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadRetryTest, EachFailureDoublesTheWaitInFramesUpToThirtySeconds) {
    LoadRetry retry;
    EXPECT_FALSE(retry.Due(0, 0));
    std::uint64_t frame = 10;
    double time = 1;
    for (std::uint64_t wait : {1u, 2u, 4u, 8u, 16u}) {
        retry.Failed(frame, time);
        EXPECT_FALSE(retry.Due(frame, time)) << "never in the frame of the failure";
        EXPECT_FALSE(retry.Due(frame + wait - 1, time));
        EXPECT_TRUE(retry.Due(frame + wait, time)) << wait;
        retry.Started();
        EXPECT_FALSE(retry.Due(frame + wait, time));
        frame += wait;
    }
    // A wait of millions of frames is cut to 30 s of frame-clock time.
    for (int i = 0; i < 30; ++i) {
        retry.Failed(frame, time);
        retry.Started();
    }
    retry.Failed(frame, time);
    EXPECT_FALSE(retry.Due(frame + 1000, time + LoadRetry::kMaxDelaySeconds - 0.01));
    EXPECT_TRUE(retry.Due(frame + 1000, time + LoadRetry::kMaxDelaySeconds));
}

TEST(LoadRetryTest, ASuccessStartsOverAtOneFrame) {
    LoadRetry retry;
    for (int i = 0; i < 5; ++i) {
        retry.Failed(0, 0);
        retry.Started();
    }
    EXPECT_EQ(retry.DelayFrames(), 32u);
    retry.Succeeded();
    retry.Failed(100, 5);
    EXPECT_TRUE(retry.Due(101, 5));
}

} // namespace
