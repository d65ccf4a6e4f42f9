#pragma once
// DesktopNetworkProbe: the desktop's network probe.
//   Reachability: the machine's network interfaces that are up and running with an address other than
//   loopback; a mobile broadband interface (wwan*, ww*, ppp*, rmnet*) counts as carrier data, any
//   other (wired or wireless) as a local area network.
//   Ping: unprivileged ICMP is not available here, so a ping is a non-blocking TCP connect to the
//   address's DNS port (53): a connection, or a refusal (the host answered), counts as an answer;
//   a network error as a failure.
//   Missing: the notices a phone sends when the connection changes (the state is read when asked),
//   metered or roaming data, captive portals, and a real ICMP echo.

#include "platform/net/NetworkProbe.h"

#include <string>
#include <string_view>
#include <vector>

struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;
};

class DesktopNetworkProbe : public NetworkProbe {
  public:
    static constexpr int kPingPort = 53;

    explicit DesktopNetworkProbe(int port = kPingPort) : port(port) {}

    NetworkReachability Reachability() override;
    std::unique_ptr<Ping> StartPing(const std::string& address) override;

    static NetworkReachability Classify(const std::vector<NetworkInterface>& interfaces);
    static bool IsCarrierInterface(std::string_view name);
    static std::vector<NetworkInterface> ReadInterfaces();

  private:
    int port;
};
