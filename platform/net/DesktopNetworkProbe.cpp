#include "platform/net/DesktopNetworkProbe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A TCP connect started without waiting; each poll looks whether it has settled.
class TcpPing : public Ping {
  public:
    TcpPing(const std::string& address, int port) : start(std::chrono::steady_clock::now()) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
            Finish(false);
            return;
        }
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            Finish(false);
            return;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
            Finish(true);
        } else if (errno == ECONNREFUSED) {
            Finish(true);
        } else if (errno != EINPROGRESS) {
            Finish(false);
        }
    }
    ~TcpPing() override { Close(); }

    bool IsDone() override {
        if (done) {
            return true;
        }
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0) {
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        // A refusal is an answer from the host: the network works.
        Finish(error == 0 || error == ECONNREFUSED);
        return true;
    }
    int Time() const override { return milliseconds; }

  private:
    void Finish(bool answered) {
        done = true;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        milliseconds =
            answered
                ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count())
                : -1;
        Close();
    }
    void Close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    int fd = -1;
    bool done = false;
    int milliseconds = -1;
    std::chrono::steady_clock::time_point start;
};

} // namespace

bool DesktopNetworkProbe::IsCarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ww", "ppp", "rmnet"}) {
        if (name.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

NetworkReachability DesktopNetworkProbe::Classify(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) {
            continue;
        }
        if (!IsCarrierInterface(i.name)) {
            return NetworkReachability::LocalAreaNetwork;
        }
        carrier = true;
    }
    return carrier ? NetworkReachability::CarrierData : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> DesktopNetworkProbe::ReadInterfaces() {
    std::map<std::string, NetworkInterface> byName;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        NetworkInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            i.hasAddress = true;
        }
    }
    ::freeifaddrs(list);
    std::vector<NetworkInterface> interfaces;
    for (auto& [name, i] : byName) {
        interfaces.push_back(i);
    }
    return interfaces;
}

NetworkReachability DesktopNetworkProbe::Reachability() {
    return Classify(ReadInterfaces());
}

std::unique_ptr<Ping> DesktopNetworkProbe::StartPing(const std::string& address) {
    return std::make_unique<TcpPing>(address, port);
}
