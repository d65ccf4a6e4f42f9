#pragma once
// WebNetworkProbe: the network probe of the browser build.
//   Implemented: reachability is the browser's online state (online counts as a local area
//   network); a ping is a fetch of http://ADDRESS/ that asks for no readable answer (so no server
//   has to allow the page's origin): any answer counts, with the round trip in milliseconds; a
//   network error or no answer within the timeout is a failure.
//   Missing: a page cannot tell carrier data from Wi-Fi (the Network Information API is not in every
//   browser and says nothing reliable), nor send ICMP; a page served over https may not fetch an
//   http address, so there a ping fails.

#include "platform/net/NetworkProbe.h"

#include <memory>
#include <string>

class WebNetworkProbe : public NetworkProbe {
  public:
    static constexpr int kPingTimeoutMs = 5000;

    NetworkReachability Reachability() override;
    std::unique_ptr<Ping> StartPing(const std::string& address) override;
};
