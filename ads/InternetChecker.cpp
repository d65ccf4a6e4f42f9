#include "ads/InternetChecker.h"

#include "platform/base/Log.h"
#include "platform/net/NetworkProbe.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"

bool InternetChecker::IsConnected = false;

InternetChecker::InternetChecker() = default;
InternetChecker::~InternetChecker() = default;

void InternetChecker::Awake() {
    InitCheck();
}

void InternetChecker::Update() {
    if (!checkInUpdate) {
        return;
    }
    PingCheck();
    checkInUpdate = false;
    StartTask(Checker());
}

FrameTask InternetChecker::Checker() {
    while (check) {
        InitCheck();
        co_await WaitSeconds(kProbeWait);
        PingCheck();
        co_await WaitSeconds(kCycleWait);
    }
}

void InternetChecker::InitCheck() {
    NetworkProbe* probe = GetEngine().FindService<NetworkProbe>();
    const NetworkReachability reach = probe ? probe->Reachability() : NetworkReachability::NotReachable;
    const bool counts = reach == NetworkReachability::LocalAreaNetwork ||
                        (allowCarrierDataNetwork && reach == NetworkReachability::CarrierData);
    if (!counts) {
        ping.reset();
        InternetIsNotAvailable();
        return;
    }
    // A new probe replaces one still in flight.
    ping = probe->StartPing(pingAddress);
    pingStartTime = GetEngine().Time().PreciseTime();
}

void InternetChecker::PingCheck() {
    if (!ping) {
        return;
    }
    if (ping->IsDone()) {
        if (ping->Time() < 0) {
            InternetIsNotAvailable();
        } else {
            InternetAvailable();
        }
    } else if (GetEngine().Time().PreciseTime() - pingStartTime < waitingTime) {
        return;
    } else {
        InternetIsNotAvailable();
    }
    ping.reset();
}

void InternetChecker::InternetAvailable() {
    Log::Info("InternetAvailable");
    IsConnected = true;
}

void InternetChecker::InternetIsNotAvailable() {
    Log::Info("InternetIsNotAvailable");
    IsConnected = false;
}
