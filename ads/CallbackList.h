#pragma once
// CallbackList: callbacks without arguments, kept for one ad on screen: add, call all in order,
// remove all.

#include <functional>
#include <utility>
#include <vector>

class CallbackList {
  public:
    void Add(std::function<void()> callback) {
        if (callback) {
            callbacks.push_back(std::move(callback));
        }
    }
    void Invoke() const {
        for (const auto& callback : callbacks) {
            callback();
        }
    }
    void RemoveAllListeners() { callbacks.clear(); }
    bool Empty() const { return callbacks.empty(); }
    std::size_t Count() const { return callbacks.size(); }

  private:
    std::vector<std::function<void()>> callbacks;
};
