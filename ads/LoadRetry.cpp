#include "ads/LoadRetry.h"

void LoadRetry::Failed(std::uint64_t frame, double time) {
    pending = true;
    dueFrame = frame + delayFrames;
    dueTime = time + kMaxDelaySeconds;
    if (delayFrames < kFrameLimit) {
        delayFrames *= 2;
    }
}

void LoadRetry::Succeeded() {
    delayFrames = 1;
    pending = false;
}
