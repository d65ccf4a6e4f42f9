#pragma once
// AdEvent: one notice of an ad SDK object with the handlers subscribed to it. A handler can be
// withdrawn by the id its subscription returned; raising calls the handlers subscribed when it
// starts, in order, so a handler may withdraw itself or others while it runs.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        handlers.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers.clear(); }
    std::size_t Count() const { return handlers.size(); }

    void Raise(Args... args) const {
        if (handlers.empty()) {
            return;
        }
        // A copy: handlers may change the list while they run.
        std::vector<Entry> snapshot = handlers;
        for (const Entry& entry : snapshot) {
            entry.call(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Handler call;
    };
    std::vector<Entry> handlers;
    int lastId = 0;
};
