// Idle frames must allocate nothing. This file replaces the global allocation functions of the
// test program to count allocations while a test asks for it (the only such replacement here).
// Under AddressSanitizer, which brings its own allocator, the file compiles to nothing.

#include "platform/Awaitables.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/FakeWebClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define AM_COUNT_ALLOCATIONS 0
#else
#define AM_COUNT_ALLOCATIONS 1
#endif

#if AM_COUNT_ALLOCATIONS
namespace {
bool counting = false;
long allocations = 0;
} // namespace

#if AM_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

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

// AddressSanitizer brings its own allocator, so the count only exists in the other builds.
#if AM_COUNT_ALLOCATIONS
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

    counting = true;
    allocations = 0;
    engine.StepFrames(100);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(drawn, 103);
    EXPECT_EQ(hooks, 103);
    EXPECT_GT(first.updates, 200);
    EXPECT_EQ(engine.Tasks().Count(), 3u);
}

#endif

} // namespace
#endif
