#pragma once
// ColorEvent: a colour notification's listeners, called in the order they were added.

#include "platform/base/RgbaColor.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class ColorEvent {
  public:
    void AddListener(std::function<void(RgbaColor)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(RgbaColor color) const {
        // A listener may add or remove listeners: call the list as it was.
        const std::vector<std::function<void(RgbaColor)>> calls = listeners;
        for (const auto& call : calls) {
            call(color);
        }
    }

  private:
    std::vector<std::function<void(RgbaColor)>> listeners;
};
