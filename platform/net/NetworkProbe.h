#pragma once
// NetworkProbe: what the device says about its connection, as phones report it: the kind of network
// the machine can reach, and a ping of an IP address that is polled from the frame loop and never
// blocks it. The app provides one as an engine service.

#include <memory>
#include <string>

enum class NetworkReachability { NotReachable, CarrierData, LocalAreaNetwork };

class Ping {
  public:
    virtual ~Ping() = default;
    // Whether the answer (or the failure) has come; polls without waiting.
    virtual bool IsDone() = 0;
    // Round-trip time in milliseconds once done; negative when the ping failed.
    virtual int Time() const = 0;
};

class NetworkProbe {
  public:
    virtual ~NetworkProbe() = default;
    virtual NetworkReachability Reachability() = 0;
    virtual std::unique_ptr<Ping> StartPing(const std::string& address) = 0;
};
