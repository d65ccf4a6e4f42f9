#pragma once
// TestAdQueue: the notices a desktop test network has promised, each due at a frame-clock time and
// owned by the ad object (or listener) it concerns. Deliver runs the due ones in the order they were
// promised; a notice promised while others run waits for the next Deliver, so no notice ever runs
// inside the call that caused it. Forget drops an owner's notices when it goes away.

#include <functional>
#include <vector>

class TestAdQueue {
  public:
    void Post(double due, const void* owner, std::function<void()> call);
    void Deliver(double now);
    void Forget(const void* owner);
    bool Empty() const { return notices.empty(); }

  private:
    struct Notice {
        double due;
        const void* owner;
        std::function<void()> call;
        bool done;
    };
    std::vector<Notice> notices;
    bool delivering = false;
};
