#include "editor_ui/MoveBetweenTwoPoints.h"

#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

constexpr float kTolerance = 1e-2f;

// Every draw is the middle of the range: Value() gives 0.5.
class HalfwayRandom : public Random {
  public:
    HalfwayRandom() : Random(0) {}

  protected:
    uint32_t NextBits() override { return 1u << 31; }
};

// The mover sits in a parent moved and scaled inside the root, so world and local positions differ.
class MoveBetweenTwoPointsTest : public ::testing::Test {
  protected:
    MoveBetweenTwoPointsTest() {
        engine.SetRandom(&random);
        SceneObject& stage = engine.CreateObject("Stage");
        stage.Layout().SetRootSize({1000, 1000});
        stage.Layout().SetLocalScale({2, 2, 1});
        SceneObject& object = stage.CreateChild("Mover");
        object.Layout().SetAnchoredPosition({30, -40});
        layout = &object.Layout();
        mover = &object.AddComponent<MoveBetweenTwoPoints>();
        mover->Point1 = {100, 100, 0};
        mover->Point2 = {300, 200, 0};
        mover->moveTime = 2;
    }
    void ExpectAt(Vec2 want) const {
        const Vec2 at = layout->WorldPosition();
        EXPECT_NEAR(at.x, want.x, kTolerance);
        EXPECT_NEAR(at.y, want.y, kTolerance);
    }

    HalfwayRandom random;
    Engine engine;
    LayoutRect* layout = nullptr;
    MoveBetweenTwoPoints* mover = nullptr;
};

TEST_F(MoveBetweenTwoPointsTest, AHalfFirstLegReachesPointTwoInOneSecondThenFullLegsBack) {
    engine.StartScene(); // enabled at time 0: the first leg lasts 0.5 × 2 s
    engine.StepFrames(30);
    ExpectAt({200, 150});
    engine.StepFrames(30);
    ExpectAt({300, 200});
    // The leg back starts at the first frame past the end of this one.
    engine.StepFrames(1 + 60);
    ExpectAt({200, 150});
    engine.StepFrames(60);
    ExpectAt({100, 100});
}

TEST_F(MoveBetweenTwoPointsTest, EnablingAgainStartsAnotherShortLegFromWhereTheLegsStand) {
    engine.StartScene();
    engine.StepFrames(121); // halfway back
    ExpectAt({200, 150});
    mover->SetEnabled(false);
    engine.StepFrames(10);
    ExpectAt({200, 150});
    // A new leg of 1 s from Point1, now the far end, towards the start: the mover jumps back to it.
    mover->SetEnabled(true);
    engine.StepFrames(15);
    ExpectAt({250, 175});
    engine.StepFrames(45);
    ExpectAt({100, 100});
}

} // namespace
