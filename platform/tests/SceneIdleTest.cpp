// Idle frames must allocate nothing. The test program links the allocation counter (the only
// replacement of its allocation functions); under AddressSanitizer the test compiles to nothing.

#include "platform/scene/Awaitables.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/tests/support/AllocationCounter.h"
#include "platform/tests/support/FakeWebClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// AddressSanitizer brings its own allocator, so the count only exists in the other builds.
#if AM_COUNT_ALLOCATIONS
namespace {

class Busy : public Component {
  public:
    int updates = 0;

  protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
    void FixedUpdate() override { ++updates; }
};

FrameTask WaitLong() {
    co_await WaitSeconds(1000.0f);
}

FrameTask WaitForever(std::shared_ptr<WebDownload> download) {
    co_await WaitDownload(std::move(download));
}

// The checks below can only fail if the counter sees the program's allocations at all.
TEST(SceneIdleTest, TheCounterSeesAllocations) {
    std::vector<std::unique_ptr<int>> kept;
    EXPECT_EQ(AllocationCounter::During([&] { kept.push_back(std::make_unique<int>(1)); }), 2);
    EXPECT_EQ(AllocationCounter::During([] {}), 0);
    EXPECT_EQ(*kept.front(), 1);
}

TEST(SceneIdleTest, IdleFramesAllocateNothing) {
    Engine engine;
    FakeWebClient web;
    engine.SetWebClient(&web);
    int drawn = 0, hooks = 0;
    engine.SetRenderCallback([&] { ++drawn; });
    engine.AddEndOfFrameHook([&] { ++hooks; });
    SceneObject& canvas = engine.CreateObject("canvas");
    for (int i = 0; i < 20; ++i) {
        canvas.CreateChild("cell").AddComponent<Busy>().SetExecutionOrder(i % 3);
    }
    Busy& first = *canvas.Child(0).GetComponent<Busy>();
    first.StartTask(WaitLong());
    first.StartTask(WaitForever(web.Download("http://host/never")));
    first.Invoke("Later", 500.0f, [] {});
    engine.StepFrames(3);

    EXPECT_EQ(AllocationCounter::During([&] { engine.StepFrames(100); }), 0);
    EXPECT_EQ(drawn, 103);
    EXPECT_EQ(hooks, 103);
    EXPECT_GT(first.updates, 200);
    EXPECT_EQ(engine.Tasks().Count(), 3u);
}

} // namespace
#endif
