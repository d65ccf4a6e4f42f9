#include "platform/render/FramePacer.h"

#include <cassert>
#include <chrono>
#include <thread>

FramePacer::FramePacer(double framesPerSecond, Clock clock, Sleep sleep)
    : period(1.0 / framesPerSecond), clock(std::move(clock)), sleep(std::move(sleep)) {
    assert(framesPerSecond > 0 && "FramePacer needs a positive frame rate");
}

FramePacer FramePacer::RealTime(double framesPerSecond) {
    auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    auto pause = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    return FramePacer(framesPerSecond, now, pause);
}

void FramePacer::FrameDone() {
    const double now = clock();
    if (!started) {
        started = true;
        nextFrame = now;
        return;
    }
    nextFrame += period;
    if (now < nextFrame) {
        sleep(nextFrame - now);
    } else if (now - nextFrame > period) {
        nextFrame = now;
    }
}
