#pragma once
// FramePacer: keeps a window without vsync near a steady frame rate by sleeping away the rest of each
// frame, so an idle app does not spin a core. The clock and the sleep are given, so tests run it on a
// virtual clock.

#include <functional>

class FramePacer {
  public:
    using Clock = std::function<double()>;     // monotonic seconds
    using Sleep = std::function<void(double)>; // seconds

    FramePacer(double framesPerSecond, Clock clock, Sleep sleep);
    // A pacer on the steady clock that really sleeps.
    static FramePacer RealTime(double framesPerSecond);

    // Call once a frame, after presenting. A frame that ran late is not made up by rushing the next
    // ones: after falling a whole frame behind the pacer starts counting again from now.
    void FrameDone();

  private:
    double period;
    Clock clock;
    Sleep sleep;
    double nextFrame = 0;
    bool started = false;
};
