// The connection probe over a scripted network: carrier data and no network, a ping that answers,
// fails or stays unanswered past two seconds, and the 15 s / 20 s rhythm with its log lines.

#include "ads/InternetChecker.h"

#include "platform/base/Log.h"
#include "platform/net/NetworkProbe.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A ping that settles when the test says so.
struct ScriptedPing : Ping {
    explicit ScriptedPing(const int& answer) : answer(answer) {}
    bool IsDone() override { return answer != kPending; }
    int Time() const override { return answer; }
    static constexpr int kPending = -1000;
    const int& answer; // kPending, a time in ms, or negative for a failure
};

struct ScriptedNetwork : NetworkProbe {
    NetworkReachability Reachability() override { return reach; }
    std::unique_ptr<Ping> StartPing(const std::string& address) override {
        addresses.push_back(address);
        return std::make_unique<ScriptedPing>(answer);
    }
    NetworkReachability reach = NetworkReachability::LocalAreaNetwork;
    int answer = 12;
    std::vector<std::string> addresses;
};

class InternetCheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(getenv("AM_VERBOSE") == nullptr);
        engine.Provide<NetworkProbe>(&network);
        InternetChecker::IsConnected = false;
    }
    void TearDown() override {
        engine.Shutdown();
        Log::SetQuiet(false);
    }
    void Make() { engine.CreateObject("Checker").AddComponent<InternetChecker>(); }
    int Count(std::string_view line) const {
        int n = 0;
        for (const LogLine& l : log.Lines()) {
            n += l.text == line;
        }
        return n;
    }

    ScriptedNetwork network;
    Engine engine;
    LogCapture log;
};

TEST_F(InternetCheckerTest, ALocalNetworkWithAnAnsweringPingIsConnectedOnTheFirstFrame) {
    Make();
    engine.Step();
    EXPECT_TRUE(InternetChecker::IsConnected);
    EXPECT_EQ(Count("InternetAvailable"), 1);
    ASSERT_FALSE(network.addresses.empty());
    EXPECT_EQ(network.addresses[0], "8.8.8.8");
}

TEST_F(InternetCheckerTest, CarrierDataOrNoNetworkIsNeverConnected) {
    for (NetworkReachability reach : {NetworkReachability::CarrierData, NetworkReachability::NotReachable}) {
        log.Clear();
        network.reach = reach;
        InternetChecker::IsConnected = true;
        Make();
        engine.StepSeconds(80);
        EXPECT_FALSE(InternetChecker::IsConnected);
        EXPECT_EQ(Count("InternetAvailable"), 0);
        EXPECT_GE(Count("InternetIsNotAvailable"), 3); // creation and every cycle
        EXPECT_TRUE(network.addresses.empty());
        engine.Root().Child(engine.Root().ChildCount() - 1).Destroy();
        engine.Step();
    }
}

TEST_F(InternetCheckerTest, AFailedPingIsNotConnected) {
    network.answer = -1;
    InternetChecker::IsConnected = true;
    Make();
    engine.Step();
    EXPECT_FALSE(InternetChecker::IsConnected);
    EXPECT_EQ(Count("InternetIsNotAvailable"), 1);
}

TEST_F(InternetCheckerTest, AnUnansweredPingCountsAsNotConnectedOnlyOnceTwoSecondsHavePassed) {
    network.answer = ScriptedPing::kPending;
    InternetChecker::IsConnected = true;
    Make();
    engine.Step();
    // Judged on the first frame, but too early to say.
    EXPECT_EQ(Count("InternetIsNotAvailable"), 0);
    // The loop's next judgement comes 15 s after its own probe started: past the two seconds.
    engine.StepSeconds(15.2);
    EXPECT_FALSE(InternetChecker::IsConnected);
    EXPECT_EQ(Count("InternetIsNotAvailable"), 1);
    // An answer to the next probe counts again.
    network.answer = 30;
    engine.StepSeconds(35);
    EXPECT_TRUE(InternetChecker::IsConnected);
}

TEST_F(InternetCheckerTest, VerdictsComeFifteenSecondsAfterTheFirstFrameAndThenEveryThirtyFive) {
    Make();
    engine.Step();
    log.Clear();
    engine.StepSeconds(14.8);
    EXPECT_EQ(Count("InternetAvailable"), 0);
    engine.StepSeconds(0.4);
    EXPECT_EQ(Count("InternetAvailable"), 1);
    engine.StepSeconds(34.6);
    EXPECT_EQ(Count("InternetAvailable"), 1);
    engine.StepSeconds(0.4);
    EXPECT_EQ(Count("InternetAvailable"), 2);
}

} // namespace
