#include "platform/native/web/WebNetworkProbe.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, am_browser_online, (), { return navigator.onLine ? 1 : 0; });

// Starts a ping and gives its number; the page keeps its outcome (a time, or -1) until it is read.
EM_JS(int, am_start_ping, (const char* address, int timeoutMs), {
    var pings = Module.amPings || (Module.amPings = {next : 1, results : {}});
    var id = pings.next++;
    var url = "http://" + UTF8ToString(address) + "/";
    var started = performance.now();
    var abort = new AbortController();
    var timer = setTimeout(
        function() { abort.abort(); }, timeoutMs);
    fetch(url, {mode : "no-cors", cache : "no-store", signal : abort.signal})
        .then(
            function() { pings.results[id] = Math.max(0, Math.round(performance.now() - started)); },
            function() { pings.results[id] = -1; })
        .finally(function() { clearTimeout(timer); });
    return id;
});

// The outcome of ping `id`: -2 while it runs, then its time or -1 (read once: the page forgets it).
EM_JS(int, am_take_ping, (int id), {
    var pings = Module.amPings;
    if (!pings || !(id in pings.results)) {
        return -2;
    }
    var result = pings.results[id];
    delete pings.results[id];
    return result;
});

class BrowserPing : public Ping {
  public:
    explicit BrowserPing(int id) : id(id) {}

    bool IsDone() override {
        if (time == kRunning) {
            time = am_take_ping(id);
        }
        return time != kRunning;
    }
    int Time() const override { return time == kRunning ? -1 : time; }

  private:
    static constexpr int kRunning = -2;
    int id;
    int time = kRunning;
};

} // namespace

NetworkReachability WebNetworkProbe::Reachability() {
    return am_browser_online() != 0 ? NetworkReachability::LocalAreaNetwork
                                    : NetworkReachability::NotReachable;
}

std::unique_ptr<Ping> WebNetworkProbe::StartPing(const std::string& address) {
    return std::make_unique<BrowserPing>(am_start_ping(address.c_str(), kPingTimeoutMs));
}
