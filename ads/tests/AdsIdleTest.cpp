// Idle frames must allocate nothing, with the ads running. This program replaces the global
// allocation functions to count allocations while the test asks for it; under AddressSanitizer,
// which brings its own allocator, the test compiles to nothing.

#include "ads/tests/AdsTestScene.h"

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

namespace {

long AllocationsOver(AdsTestScene& scene, int frames) {
    counting = true;
    allocations = 0;
    scene.StepFrames(frames);
    counting = false;
    return allocations;
}

TEST(AdsIdleTest, IdleFramesAllocateNothingWithTheBannerOnlineAndVideosLoaded) {
    AdsTestScene scene;
    scene.Start();
    scene.StepSeconds(6);
    ASSERT_EQ(scene.testScreen->BannerOwner(), scene.ads->Banner());
    ASSERT_TRUE(scene.ads->IsRewardLoaded());
    EXPECT_EQ(AllocationsOver(scene, 600), 0);
}

TEST(AdsIdleTest, IdleFramesAllocateNothingWhileAFailedLoadWaitsForItsRetry) {
    AdsTestScene scene({.display = DisplayAdsMode::NoFill, .video = VideoAdsMode::NoFill});
    scene.Start();
    scene.StepSeconds(40); // the retries now wait 30 s
    ASSERT_TRUE(scene.rewarded->Retry().Pending());
    EXPECT_EQ(AllocationsOver(scene, 60), 0);
}

} // namespace
#endif
