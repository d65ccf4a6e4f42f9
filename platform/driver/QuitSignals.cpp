#include "platform/driver/QuitSignals.h"

#include <atomic>

namespace {

// A signal handler can reach nothing but static storage.
std::atomic<int> pending{0};

void OnSignal(int signal) {
    pending.fetch_add(1);
    std::signal(signal, SIG_DFL); // the next one ends a run that no longer answers
}

} // namespace

QuitSignals::QuitSignals() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction current = {};
        if (sigaction(kSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            installed[i] = std::signal(kSignals[i], OnSignal) != SIG_ERR;
        }
    }
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 2; ++i) {
        if (installed[i]) {
            std::signal(kSignals[i], SIG_DFL);
        }
    }
}

bool QuitSignals::TakeRequest() {
    int seen = pending.load();
    while (seen > 0 && !pending.compare_exchange_weak(seen, seen - 1)) {
    }
    return seen > 0;
}
