// The desktop network probe: which interfaces count as what, and the TCP ping against a listener on
// the loopback interface, a closed port and an address that is not one.

#include "platform/net/DesktopNetworkProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

NetworkInterface Up(std::string name) {
    return {std::move(name), true, false, true};
}

TEST(DesktopNetworkProbeTest, InterfacesDecideTheKindOfNetwork) {
    using R = NetworkReachability;
    NetworkInterface loopback{"lo", true, true, true};
    NetworkInterface down{"eth0", false, false, true};
    NetworkInterface noAddress{"wlan0", true, false, false};
    EXPECT_EQ(DesktopNetworkProbe::Classify({}), R::NotReachable);
    EXPECT_EQ(DesktopNetworkProbe::Classify({loopback, down, noAddress}), R::NotReachable);
    EXPECT_EQ(DesktopNetworkProbe::Classify({loopback, Up("wwan0")}), R::CarrierData);
    EXPECT_EQ(DesktopNetworkProbe::Classify({Up("ppp0"), Up("rmnet_data0")}), R::CarrierData);
    EXPECT_EQ(DesktopNetworkProbe::Classify({Up("wwan0"), Up("wlp2s0")}), R::LocalAreaNetwork);
    EXPECT_EQ(DesktopNetworkProbe::Classify({Up("enp3s0")}), R::LocalAreaNetwork);
}

// A listening socket on an ephemeral loopback port; the port is closed again when it goes.
struct Listener {
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

// Polls as the frame loop would, a bounded number of times.
bool Settles(Ping& ping) {
    for (int i = 0; i < 2000; ++i) {
        if (ping.IsDone()) {
            return true;
        }
        ::usleep(1000);
    }
    return false;
}

TEST(DesktopNetworkProbeTest, PingAnswersFromAListenerAndFromARefusingHost) {
    int closedPort = 0;
    {
        Listener listener;
        DesktopNetworkProbe probe(listener.port);
        auto ping = probe.StartPing("127.0.0.1");
        ASSERT_TRUE(Settles(*ping));
        EXPECT_GE(ping->Time(), 0);
        closedPort = listener.port;
    }
    // The host refuses the port: it answered, so the network works.
    DesktopNetworkProbe probe(closedPort);
    auto refused = probe.StartPing("127.0.0.1");
    ASSERT_TRUE(Settles(*refused));
    EXPECT_GE(refused->Time(), 0);
}

TEST(DesktopNetworkProbeTest, AnAddressThatIsNotOneFailsAtOnce) {
    DesktopNetworkProbe probe;
    for (const char* address : {"", "dns.example", "1.2.3", "::1"}) {
        SCOPED_TRACE(address);
        auto ping = probe.StartPing(address);
        EXPECT_TRUE(ping->IsDone());
        EXPECT_LT(ping->Time(), 0);
    }
}

} // namespace
