#pragma once
// InternetChecker: probes the connection now and then and publishes the verdict in IsConnected. Only a
// local area network (Wi-Fi or cable) counts; over it, a ping of pingAddress must answer within
// waitingTime seconds. A probe starts at creation, is judged on the first frame, and then the loop
// probes, waits 15 s, judges, waits 20 s, for as long as the checker exists.

#include "platform/scene/Component.h"

#include <memory>
#include <string>

class Ping;

class InternetChecker : public Component {
  public:
    static constexpr bool allowCarrierDataNetwork = false;
    static constexpr float waitingTime = 2.0f;
    static constexpr float kProbeWait = 15.0f;
    static constexpr float kCycleWait = 20.0f;

    // The last verdict; nothing in the app reads it.
    static bool IsConnected;

    InternetChecker();
    ~InternetChecker() override;

    // A public DNS server.
    std::string pingAddress = "8.8.8.8";
    bool check = true;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void InitCheck();
    void PingCheck();
    void InternetAvailable();
    void InternetIsNotAvailable();
    FrameTask Checker();

    std::unique_ptr<Ping> ping;
    double pingStartTime = 0;
    bool checkInUpdate = true;
};
