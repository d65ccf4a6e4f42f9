#include "platform/ads/desktop/TestAdQueue.h"

#include <utility>

void TestAdQueue::Post(double due, const void* owner, std::function<void()> call) {
    notices.push_back({due, owner, std::move(call), false});
}

void TestAdQueue::Deliver(double now) {
    const std::size_t promised = notices.size();
    bool any = false;
    delivering = true;
    for (std::size_t i = 0; i < promised; ++i) {
        if (notices[i].done || notices[i].due > now) {
            continue;
        }
        // Moved out first: the call may post (growing the vector) or forget owners.
        std::function<void()> call = std::move(notices[i].call);
        notices[i].done = true;
        any = true;
        call();
    }
    delivering = false;
    if (any) {
        std::erase_if(notices, [](const Notice& n) { return n.done; });
    }
}

void TestAdQueue::Forget(const void* owner) {
    for (Notice& notice : notices) {
        if (notice.owner == owner) {
            notice.done = true;
            notice.call = nullptr;
        }
    }
    // While Deliver walks the list it compacts it itself.
    if (!delivering) {
        std::erase_if(notices, [](const Notice& n) { return n.done; });
    }
}
