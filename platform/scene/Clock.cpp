/*
 * Advances frame time and turns Unix seconds into calendar fields. Advance either computes virtual
 * time from the frame count or adds a measured, clamped duration. UnixSeconds64 feeds the calendar
 * readings, so on a virtual clock they move with frame time and not with the system's.
 */
#include "platform/scene/Clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ctime>

namespace {

// std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
CalendarTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CalendarTime UtcCalendar(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

std::int64_t SystemUnixSeconds() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

} // namespace

Clock Clock::Real(double maxDeltaTime) {
    assert(maxDeltaTime > 0 && "the largest frame duration must be positive");
    return Clock(false, maxDeltaTime);
}

Clock Clock::Virtual(double frameTime) {
    assert(frameTime > 0 && "a virtual frame must last some time");
    Clock clock(true, frameTime);
    clock.unixStart = SystemUnixSeconds();
    return clock;
}

void Clock::Advance() {
    ++frameCount;
    if (isVirtual) {
        deltaTime = step;
        // With a step of 0.5 set at frame 10 and time 2, frame 13 gives 2 + 3 * 0.5 = 3.5.
        time = timeAtStepChange + static_cast<double>(frameCount - frameAtStepChange) * step;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    double measured = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    // With a limit of 0.1, a 3 second stall adds 0.1; lastFrame has already moved on, so the rest
    // is dropped, not carried into the next frame.
    deltaTime = std::clamp(measured, 0.0, step);
    time += deltaTime;
}

void Clock::SetFixedDeltaTime(double seconds) {
    assert(seconds > 0 && "the fixed step must last some time");
    fixedDeltaTime = seconds;
}

void Clock::SetFrameTime(double seconds) {
    assert(isVirtual && seconds > 0 && "SetFrameTime is for a virtual clock, with a positive time");
    // The time reached becomes the new base before the step changes; otherwise frames already
    // counted would be recomputed at the new length and time would jump.
    timeAtStepChange = time;
    frameAtStepChange = frameCount;
    step = seconds;
}

void Clock::SetUnixStart(std::int64_t seconds) {
    assert(isVirtual && "SetUnixStart is for a virtual clock");
    unixStart = seconds;
}

std::int64_t Clock::UnixSeconds64() const {
    if (isVirtual) {
        return unixStart + static_cast<std::int64_t>(std::floor(time));
    }
    return SystemUnixSeconds();
}

std::int32_t Clock::UnixSeconds() const {
    return static_cast<std::int32_t>(UnixSeconds64());
}

CalendarTime Clock::UtcNow() const {
    return UtcCalendar(UnixSeconds64());
}

CalendarTime Clock::LocalNow() const {
    if (isVirtual && utcOffsetMinutes) {
        // The offset is added first and the sum read as UTC, so the machine's zone plays no part:
        // 90 minutes add 5400 seconds.
        return UtcCalendar(UnixSeconds64() + std::int64_t{*utcOffsetMinutes} * 60);
    }
    std::time_t t = static_cast<std::time_t>(UnixSeconds64());
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}
