#pragma once
// Clock: the frame clock and the calendar. A real clock measures each frame on the steady clock
// (clamped, so a stall or a pause does not turn into one huge step); a virtual clock advances by a
// fixed frame time without sleeping, so headless runs and tests wait seconds in no wall time.
// Both read the calendar from the system: a virtual clock starts at the real time of its creation
// and uses the machine's time zone, unless a test sets a start and an offset of its own.
// The engine calls Advance() once at the start of every frame.

#include <chrono>
#include <cstdint>
#include <optional>

// A calendar reading for file names and stored dates; month 1..12, day 1..31.
struct CalendarTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

class Clock {
  public:
    static Clock Real(double maxDeltaTime = 0.1);
    static Clock Virtual(double frameTime = 1.0 / 60.0);

    // Starts the next frame: frame count + 1, time + the frame's duration.
    void Advance();

    // Duration of the current frame in seconds.
    float DeltaTime() const { return static_cast<float>(deltaTime); }
    // Frame-clock seconds since the start: the sum of all frame durations so far.
    float TimeSinceStart() const { return static_cast<float>(time); }
    // The same in double precision (waits are measured against it).
    double PreciseTime() const { return time; }
    // Frames started so far: 0 before the first frame, 1 during it.
    std::uint64_t FrameCount() const { return frameCount; }

    // Length of the fixed step at which FixedUpdate runs.
    float FixedDeltaTime() const { return static_cast<float>(fixedDeltaTime); }
    void SetFixedDeltaTime(double seconds);

    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated toward zero to 32 bits.
    std::int32_t UnixSeconds() const;
    // The same in 64 bits, which do not wrap in January 2038.
    std::int64_t UnixSeconds64() const;
    // The current calendar time; read it once per use so date and time belong together.
    CalendarTime UtcNow() const;
    CalendarTime LocalNow() const;

    bool IsVirtual() const { return isVirtual; }
    // Virtual clock only: the duration of each later frame.
    void SetFrameTime(double seconds);
    // Virtual clock only: the Unix time at frame-clock time 0 (it then runs with the frame clock).
    void SetUnixStart(std::int64_t seconds);
    // Virtual clock only: local time = UTC + this offset (by default, the machine's time zone).
    void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes = minutes; }

  private:
    Clock(bool isVirtual, double step) : isVirtual(isVirtual), step(step) {}

    bool isVirtual;
    double step; // virtual: the frame time; real: the largest frame duration
    double deltaTime = 0;
    double time = 0;
    std::uint64_t frameCount = 0;
    double fixedDeltaTime = 0.02;
    // Virtual time is computed from frame counts so that it does not drift by rounding.
    double timeAtStepChange = 0;
    std::uint64_t frameAtStepChange = 0;
    std::int64_t unixStart = 0; // virtual: the Unix time at creation unless set
    std::optional<int> utcOffsetMinutes;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};
