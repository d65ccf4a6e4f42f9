// Idle frames must allocate nothing, with the ads running. The program links the allocation
// counter; under AddressSanitizer, which brings its own allocator, the test compiles to nothing.

#include "ads/tests/AdsTestScene.h"
#include "platform/tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#if AM_COUNT_ALLOCATIONS
namespace {

long AllocationsOver(AdsTestScene& scene, int frames) {
    return AllocationCounter::During([&] { scene.StepFrames(frames); });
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
