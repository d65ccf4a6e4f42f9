// A headless run asked to stop by a signal ends through its normal shutdown, as a closed window does.
#include "platform/driver/QuitSignals.h"
#include "platform/driver/RunLoop.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(DriverQuitSignalsTest, AnInterruptOrTerminationEndsAHeadlessRunAtTheNextFrame) {
    for (int signal : {SIGINT, SIGTERM}) {
        RunLoopOptions options;
        options.screen = PixelSize{8, 8};
        auto loop = RunLoop::Create(options);
        ASSERT_TRUE(loop) << loop.error();
        ASSERT_TRUE(loop.value()->StepFrame());
        std::raise(signal);
        EXPECT_FALSE(loop.value()->StepFrame()) << signal;
        EXPECT_TRUE(loop.value()->GetInput().QuitRequested());
    }
}

TEST(DriverQuitSignalsTest, EachSignalIsOneRequest_AndTheDefaultComesBack) {
    {
        QuitSignals signals;
        EXPECT_FALSE(signals.TakeRequest());
        std::raise(SIGINT);
        EXPECT_TRUE(signals.TakeRequest());
        EXPECT_FALSE(signals.TakeRequest());
    }
    struct sigaction current = {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

} // namespace
