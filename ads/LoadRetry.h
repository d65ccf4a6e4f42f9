#pragma once
// LoadRetry: when a failed ad load is tried again. A network that fails at once (no connection)
// must not be asked again inside its own answer nor on every frame: the first retry waits one frame,
// each further failure doubles the wait, up to kMaxDelaySeconds; a successful load starts over.

#include <cstdint>

class LoadRetry {
  public:
    static constexpr double kMaxDelaySeconds = 30;

    // A load failed at this frame and frame-clock time: a retry is due after the current wait.
    void Failed(std::uint64_t frame, double time);
    // A retry is waiting and its time has come.
    bool Due(std::uint64_t frame, double time) const {
        return pending && (frame >= dueFrame || time >= dueTime);
    }
    bool Pending() const { return pending; }
    // The retry starts now.
    void Started() { pending = false; }
    // A load succeeded: the next failure is retried on the next frame again.
    void Succeeded();
    std::uint64_t DelayFrames() const { return delayFrames; }

  private:
    // Far beyond any wait the time bound allows, so doubling never overflows.
    static constexpr std::uint64_t kFrameLimit = std::uint64_t{1} << 40;

    std::uint64_t delayFrames = 1;
    std::uint64_t dueFrame = 0;
    double dueTime = 0;
    bool pending = false;
};
