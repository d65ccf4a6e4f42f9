#include "platform/base/Log.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/tests/support/FakeWebClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::uint64_t>;
using Lines = std::vector<std::string>;
// Lives in a coroutine frame as a parameter: the weak side expires exactly when the frame is freed.
using Token = std::shared_ptr<int>;

class Host : public Component {
  public:
    Lines* log = nullptr;
    std::function<void()> onUpdate;

  protected:
    void Update() override {
        if (log) {
            log->push_back("update");
        }
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override {
        if (log) {
            log->push_back("late");
        }
    }
};

struct Fixture {
    Engine engine;
    SceneObject& object = engine.CreateObject("host");
    Host& host = object.AddComponent<Host>();
    std::uint64_t Frame() const { return engine.Time().FrameCount(); }
};

FrameTask RecordAfterSeconds(const Engine& engine, float seconds, Frames& out) {
    co_await WaitSeconds(seconds);
    out.push_back(engine.Time().FrameCount());
}

TEST(FrameTaskTest, WaitSecondsResumesOnTheFirstFrameThatReachesTheTime) {
    struct Case {
        float seconds;
        std::uint64_t frame; // started at frame 3 of a 60 fps virtual clock
    };
    const Case cases[] = {{0.1f, 9},     {0.5f, 33}, {1.0f / 60.0f, 4}, {1.0f / 30.0f, 5},
                          {0.00001f, 4}, {0.0f, 4},  {0.11f, 10}};
    for (const Case& c : cases) {
        Fixture f;
        f.engine.StepFrames(3);
        Frames resumed;
        f.host.StartTask(RecordAfterSeconds(f.engine, c.seconds, resumed));
        f.engine.StepFrames(40);
        EXPECT_EQ(resumed, Frames{c.frame}) << c.seconds << " s";
    }
}

FrameTask RecordEachFrame(const Engine& engine, int count, Frames& out) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        out.push_back(engine.Time().FrameCount());
    }
    co_await WaitFrames(3);
    out.push_back(engine.Time().FrameCount());
    co_await WaitFrames(0);
    out.push_back(engine.Time().FrameCount());
}

TEST(FrameTaskTest, FrameWaitsCountFrames) {
    Fixture f;
    Frames resumed;
    f.host.StartTask(RecordEachFrame(f.engine, 3, resumed));
    EXPECT_TRUE(resumed.empty());
    f.engine.StepFrames(10);
    EXPECT_EQ(resumed, (Frames{1, 2, 3, 6, 6}));
    EXPECT_EQ(f.engine.Tasks().Count(), 0u);
}

FrameTask LogAt(Lines& log, std::string name, bool endOfFrame) {
    if (endOfFrame) {
        co_await EndOfFrame();
    } else {
        co_await NextFrame();
    }
    log.push_back(name);
    co_await EndOfFrame();
    log.push_back(name + " again");
}

TEST(FrameTaskTest, TasksResumeAfterUpdateAndEndOfFrameAfterDrawing) {
    Fixture f;
    Lines log;
    f.host.log = &log;
    f.engine.SetRenderCallback([&] { log.push_back("render"); });
    f.engine.AddEndOfFrameHook([&] { log.push_back("hook"); });
    f.host.StartTask(LogAt(log, "next", false));
    f.host.StartTask(LogAt(log, "eof", true));
    f.engine.Step();
    EXPECT_EQ(log, (Lines{"update", "next", "late", "render", "next again", "eof", "hook"}));
    log.clear();
    f.engine.Step();
    EXPECT_EQ(log, (Lines{"update", "late", "render", "eof again", "hook"}))
        << "an end-of-frame wait made at the end of a frame waits for the next one";
}

TEST(FrameTaskTest, WaitsMadeDuringAPhaseDoNotResumeInIt) {
    Fixture f;
    Frames resumed;
    f.engine.StepFrames(2);
    f.host.onUpdate = [&] {
        if (f.Frame() == 3) {
            f.host.StartTask(RecordEachFrame(f.engine, 2, resumed));
        }
    };
    f.engine.StepFrames(10);
    EXPECT_EQ(resumed, (Frames{4, 5, 8, 8}));
}

FrameTask Child(const Engine& engine, Lines& log, std::string name, int frames) {
    log.push_back(name + " start " + std::to_string(engine.Time().FrameCount()));
    co_await WaitFrames(frames);
    log.push_back(name + " end " + std::to_string(engine.Time().FrameCount()));
}

FrameTask Parent(const Engine& engine, Lines& log) {
    co_await Child(engine, log, "a", 2);
    log.push_back("between " + std::to_string(engine.Time().FrameCount()));
    co_await Child(engine, log, "b", 1);
    FrameTask named = Child(engine, log, "c", 0);
    co_await named;
    log.push_back("parent end " + std::to_string(engine.Time().FrameCount()));
}

TEST(FrameTaskTest, AwaitingAChildRunsItToItsEnd) {
    Fixture f;
    Lines log;
    f.host.StartTask(Parent(f.engine, log));
    f.engine.StepFrames(5);
    EXPECT_EQ(log, (Lines{"a start 0", "a end 2", "between 2", "b start 2", "b end 3", "c start 3", "c end 3",
                          "parent end 3"}));
}

FrameTask Fail(int frames, std::string message) {
    co_await WaitFrames(frames);
    throw std::runtime_error(message);
}

FrameTask Catcher(std::string& caught, bool& finished) {
    try {
        co_await Fail(1, "bad bytes");
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
    co_await NextFrame();
    finished = true;
}

FrameTask Careless([[maybe_unused]] Token token, bool& reached) {
    co_await Fail(2, "no such picture");
    reached = true;
}

TEST(FrameTaskTest, ChildErrorsReachTheParentAndUncaughtOnesEndTheTaskWithALogLine) {
    Log::SetQuiet(true);
    LogCapture capture;
    Fixture f;
    std::string caught;
    bool finished = false;
    bool reached = false;
    Token token = std::make_shared<int>();
    std::weak_ptr<int> frame = token;
    f.host.StartTask(Catcher(caught, finished));
    f.host.StartTask(Careless(std::move(token), reached));
    f.host.StartTask(Fail(0, "at once"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FrameTask on 'host' ended by an error: at once"));
    f.engine.StepFrames(4);
    EXPECT_EQ(caught, "bad bytes");
    EXPECT_TRUE(finished);
    EXPECT_FALSE(reached);
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FrameTask on 'host' ended by an error: no such picture"));
    EXPECT_EQ(f.engine.Tasks().Count(), 0u);
    Log::SetQuiet(false);
}

FrameTask Hold([[maybe_unused]] Token token, int frames, bool& resumed) {
    co_await WaitFrames(frames);
    resumed = true;
}

FrameTask HoldThroughChild([[maybe_unused]] Token parentToken, Token childToken, bool& resumed) {
    co_await Hold(std::move(childToken), 5, resumed);
    resumed = true;
}

TEST(FrameTaskTest, DeactivationStopsTasksAndFreesTheirFramesButDisablingDoesNot) {
    Fixture f;
    SceneObject& child = f.object.CreateChild("child");
    Host& childHost = child.AddComponent<Host>();
    Token a = std::make_shared<int>(), b = std::make_shared<int>(), c = std::make_shared<int>();
    std::weak_ptr<int> parentFrame = a, childFrame = b, survivorFrame = c;
    bool resumed = false;
    bool survivorResumed = false;
    childHost.StartTask(HoldThroughChild(std::move(a), std::move(b), resumed));
    TaskId survivor = f.host.StartTask(Hold(std::move(c), 5, survivorResumed));
    f.engine.Step();
    f.host.SetEnabled(false);
    f.object.SetActive(false);
    EXPECT_TRUE(parentFrame.expired());
    EXPECT_TRUE(childFrame.expired());
    EXPECT_TRUE(survivorFrame.expired()) << "the task of a deactivated object stops, enabled or not";
    EXPECT_FALSE(f.host.IsTaskRunning(survivor));
    f.object.SetActive(true);
    f.engine.StepFrames(10);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(survivorResumed);
}

TEST(FrameTaskTest, DisablingAComponentKeepsItsTasks) {
    Fixture f;
    bool resumed = false;
    f.host.StartTask(Hold(std::make_shared<int>(), 1, resumed));
    f.host.SetEnabled(false);
    f.engine.Step();
    EXPECT_TRUE(resumed);
}

enum class SelfStop { Deactivate, Destroy, DeactivateFromChild };

FrameTask StopOwner(SceneObject& owner, SelfStop how, bool& after, bool& never) {
    co_await NextFrame();
    if (how == SelfStop::Destroy) {
        owner.Destroy();
    } else {
        owner.SetActive(false);
    }
    after = true;
    co_await NextFrame();
    never = true;
}

FrameTask StopOwnerFromChild(SceneObject& owner, [[maybe_unused]] Token token, bool& after, bool& never) {
    co_await StopOwner(owner, SelfStop::Deactivate, after, never);
    never = true;
}

TEST(FrameTaskTest, ATaskMayStopItsOwnOwner) {
    for (SelfStop how : {SelfStop::Deactivate, SelfStop::Destroy, SelfStop::DeactivateFromChild}) {
        Fixture f;
        bool after = false;
        bool never = false;
        Token token = std::make_shared<int>();
        std::weak_ptr<int> frame = token;
        if (how == SelfStop::DeactivateFromChild) {
            f.host.StartTask(StopOwnerFromChild(f.object, std::move(token), after, never));
        } else {
            f.host.StartTask(Hold(std::move(token), 2, never));
            f.host.StartTask(StopOwner(f.object, how, after, never));
        }
        f.engine.StepFrames(3);
        EXPECT_TRUE(after) << "the step that stopped the owner runs to its wait";
        EXPECT_FALSE(never);
        EXPECT_TRUE(frame.expired());
        EXPECT_EQ(f.engine.Tasks().Count(), 0u);
    }
}

TEST(FrameTaskTest, TasksOnInactiveObjectsAreNotStarted) {
    Log::SetQuiet(true);
    LogCapture capture;
    Fixture f;
    f.object.SetActive(false);
    Token token = std::make_shared<int>();
    std::weak_ptr<int> frame = token;
    bool resumed = false;
    EXPECT_EQ(f.host.StartTask(Hold(std::move(token), 1, resumed)), 0u);
    EXPECT_TRUE(frame.expired());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "object 'host' is inactive"));
    Log::SetQuiet(false);
}

TEST(FrameTaskTest, StopTaskAndStopAllTasksLeaveDelayedCalls) {
    Fixture f;
    bool first = false, second = false, called = false;
    TaskId one = f.host.StartTask(Hold(std::make_shared<int>(), 1, first));
    f.host.StartTask(Hold(std::make_shared<int>(), 1, second));
    f.host.Invoke("Init", 0.0f, [&] { called = true; });
    f.host.StopTask(one);
    EXPECT_FALSE(f.host.IsTaskRunning(one));
    EXPECT_EQ(f.engine.Tasks().Count(), 2u);
    f.host.StopAllTasks();
    f.engine.Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(called);
}

FrameTask AwaitDownload(WebClient& web, std::string url, const Engine& engine, Frames& resumed,
                        std::string& body) {
    std::shared_ptr<WebDownload> download = web.Download(url);
    co_await WaitDownload(download);
    resumed.push_back(engine.Time().FrameCount());
    body.assign(download->Body().begin(), download->Body().end());
    co_await WaitDownload(web.Download(url + "?again"));
    resumed.push_back(engine.Time().FrameCount());
}

TEST(FrameTaskTest, WaitDownloadResumesInTheFrameAfterCompletion) {
    Fixture f;
    FakeWebClient web;
    f.engine.SetWebClient(&web);
    Frames resumed;
    std::string body;
    f.host.StartTask(AwaitDownload(f.engine.Web(), "http://host/config", f.engine, resumed, body));
    f.engine.StepFrames(3);
    EXPECT_TRUE(resumed.empty());
    ASSERT_EQ(web.Requests().size(), 1u);
    web.Pending("http://host/config")->Succeed({'o', 'k'});
    f.engine.Step();
    EXPECT_EQ(resumed, Frames{4});
    EXPECT_EQ(body, "ok");
    ASSERT_NE(web.Pending("http://host/config?again"), nullptr);
    web.Pending("http://host/config?again")->Fail("HTTP 404");
    EXPECT_EQ(web.Requests()[1]->Error(), "HTTP 404");
    f.engine.Step();
    EXPECT_EQ(resumed, (Frames{4, 5}));
}

FrameTask AwaitFinished(std::shared_ptr<WebDownload> download, bool& resumed) {
    co_await WaitDownload(std::move(download));
    resumed = true;
}

TEST(FrameTaskTest, AFinishedDownloadDoesNotSuspend) {
    Fixture f;
    auto download = std::make_shared<WebDownload>("http://host/x");
    download->Succeed({});
    bool resumed = false;
    f.host.StartTask(AwaitFinished(download, resumed));
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(download->Error().empty());
}

TEST(FrameTaskTest, DelayedCallsRunOnceAndFollowTheirOwner) {
    Fixture f;
    Frames calls;
    f.host.Invoke("Init", 1.0f, [&] { calls.push_back(f.Frame()); });
    f.host.Invoke("Other", 0.5f, [&] { calls.push_back(1000 + f.Frame()); });
    EXPECT_TRUE(f.host.IsInvoking("Init"));
    f.host.CancelInvoke("Other");
    EXPECT_FALSE(f.host.IsInvoking("Other"));
    f.engine.StepSeconds(1.5);
    EXPECT_EQ(f.Frame(), 90u);
    EXPECT_EQ(calls, Frames{60});
    EXPECT_FALSE(f.host.IsInvoking("Init"));

    f.host.Invoke("Init", 0.1f, [&] { calls.push_back(f.Frame()); });
    f.object.SetActive(false);
    EXPECT_FALSE(f.host.IsInvoking("Init"));
    f.object.SetActive(true);
    f.host.Invoke("A", 0.1f, [&] { calls.push_back(f.Frame()); });
    f.host.CancelInvoke();
    f.engine.StepFrames(30);
    EXPECT_EQ(calls, Frames{60});
}

TEST(FrameTaskTest, FromLambdaKeepsTheCapturesAliveWhileTheTaskRuns) {
    Fixture f;
    Lines log;
    Token token = std::make_shared<int>();
    std::weak_ptr<int> frame = token;
    std::string name = "slot" + std::to_string(7) + " preview, long enough to live on the heap";
    f.host.StartTask(FrameTask::FromLambda([name, token = std::move(token), &log, &f]() -> FrameTask {
        co_await WaitFrames(2);
        log.push_back(name + " " + std::to_string(f.Frame()));
    }));
    EXPECT_FALSE(frame.expired());
    f.engine.StepFrames(3);
    EXPECT_EQ(log, Lines{name + " 2"});
    EXPECT_TRUE(frame.expired());
}

TEST(FrameTaskTest, ShutdownFreesEveryPendingTask) {
    bool resumed = false;
    Token a = std::make_shared<int>(), b = std::make_shared<int>();
    std::weak_ptr<int> own = a, engineOwned = b;
    Fixture f;
    f.host.StartTask(Hold(std::move(a), 1, resumed));
    f.engine.StartTask(Hold(std::move(b), 1, resumed));
    f.engine.Shutdown();
    EXPECT_TRUE(own.expired());
    EXPECT_TRUE(engineOwned.expired());
    EXPECT_FALSE(resumed);
}

} // namespace
