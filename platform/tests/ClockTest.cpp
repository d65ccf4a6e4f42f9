#include "platform/scene/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

TEST(ClockTest, VirtualClockAdvancesByItsFrameTimeWithoutDrift) {
    Clock clock = Clock::Virtual();
    EXPECT_EQ(clock.FrameCount(), 0u);
    EXPECT_EQ(clock.PreciseTime(), 0.0);
    for (int i = 0; i < 600; ++i) {
        clock.Advance();
    }
    EXPECT_EQ(clock.FrameCount(), 600u);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f);
    EXPECT_DOUBLE_EQ(clock.PreciseTime(), 10.0);
    clock.SetFrameTime(0.5);
    clock.Advance();
    clock.Advance();
    EXPECT_DOUBLE_EQ(clock.PreciseTime(), 11.0);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), 0.02f);
}

TEST(ClockTest, VirtualUnixTimeAndCalendarRunWithTheFrameClock) {
    struct Case {
        std::int64_t unixStart;
        int frames; // of 0.75 s
        int utcOffsetMinutes;
        std::int32_t unixSeconds;
        CalendarTime utc;
        CalendarTime local;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {1970, 1, 1, 0, 0, 0}, {1970, 1, 1, 0, 0, 0}},
        {1700000000,
         1,
         60,
         1700000000,
         {2023, 11, 14, 22, 13, 20},
         {2023, 11, 14, 23, 13, 20}}, // 0.75 s: same second
        {1700000000, 2, 120, 1700000001, {2023, 11, 14, 22, 13, 21}, {2023, 11, 15, 0, 13, 21}},
        {951782399, 4, -330, 951782402, {2000, 2, 29, 0, 0, 2}, {2000, 2, 28, 18, 30, 2}}, // leap day
    };
    for (const Case& c : cases) {
        Clock clock = Clock::Virtual(0.75);
        clock.SetUnixStart(c.unixStart);
        clock.SetUtcOffsetMinutes(c.utcOffsetMinutes);
        for (int i = 0; i < c.frames; ++i) {
            clock.Advance();
        }
        EXPECT_EQ(clock.UnixSeconds(), c.unixSeconds) << c.unixStart;
        EXPECT_EQ(clock.UtcNow(), c.utc) << c.unixStart;
        EXPECT_EQ(clock.LocalNow(), c.local) << c.unixStart;
    }
}

TEST(ClockTest, AVirtualClockStartsAtTheRealCalendarTimeInTheMachinesZone) {
    // The system clock itself: time() may read a coarser clock that lags behind at a second's turn.
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t before = now();
    Clock clock = Clock::Virtual(0.5);
    const std::int64_t after = now();
    EXPECT_GE(clock.UnixSeconds(), before);
    EXPECT_LE(clock.UnixSeconds(), after);
    const std::int32_t start = clock.UnixSeconds();
    for (int i = 0; i < 4; ++i) {
        clock.Advance();
    }
    EXPECT_EQ(clock.UnixSeconds(), start + 2) << "then it runs with the frame clock, not the wall";
    std::time_t t = clock.UnixSeconds();
    std::tm local{};
    localtime_r(&t, &local);
    const CalendarTime expected{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour,        local.tm_min,     local.tm_sec};
    EXPECT_EQ(clock.LocalNow(), expected);
}

TEST(ClockTest, RealClockClampsALongFrame) {
    Clock clock = Clock::Real(0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    clock.Advance();
    EXPECT_EQ(clock.FrameCount(), 1u);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.1f);
    EXPECT_DOUBLE_EQ(clock.PreciseTime(), 0.1);
    std::time_t now = std::time(nullptr);
    EXPECT_LE(std::abs(static_cast<std::int64_t>(clock.UnixSeconds()) - static_cast<std::int64_t>(now)), 1);
}

} // namespace
