#include "platform/ui/ScrollView.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Positions come out of float layout arithmetic.
constexpr float kPositionTolerance = 1e-3f;
constexpr float kFrame = 1.0f / 60;
constexpr int kTouch = 1;

// A 100 x 100 viewport at (50, 100) with a list pivoted at its top-left corner, as wide as the view.
class UiScrollViewTest : public ::testing::Test {
  protected:
    explicit UiScrollViewTest(float contentHeight = 400) {
        viewport = &UiHarness::Box(*world.canvasObject, "Viewport", {50, 100, 100, 100});
        viewport->AddComponent<RectMask>();
        viewport->AddComponent<UiImage>(); // catches drags on empty space
        scroll = &viewport->AddComponent<ScrollView>();
        content = &viewport->CreateChild("Content");
        LayoutRect& layout = content->Layout();
        layout.SetAnchorMin({0, 1});
        layout.SetAnchorMax({1, 1});
        layout.SetPivot({0, 1});
        layout.SetAnchoredPosition({0, 0});
        layout.SetSizeDelta({0, contentHeight});
        scroll->SetContent(content);
        scroll->AddValueChangedListener([this](Vec2 p) { heard.push_back(p); });
        world.Frame();
    }

    float Y() const { return content->Layout().anchoredPosition().y; }
    // Moves a finger from `from` by `by` in `steps` frames and lifts it.
    void Fling(Vec2 from, Vec2 by, int steps) {
        world.DragHold(from, by, steps, kTouch);
        world.Up(from + by, kTouch);
        world.Frame();
    }

    UiHarness world;
    SceneObject* viewport = nullptr;
    SceneObject* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<Vec2> heard;
    static constexpr Vec2 kMiddle{100, 150};
};

TEST_F(UiScrollViewTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 1}));
    struct Case {
        float normalized, contentY; // 300 units of the list are hidden below the view
    };
    for (Case c : {Case{0, 300}, Case{0.25f, 225}, Case{1, 0}, Case{0.5f, 150}}) {
        scroll->SetNormalizedPosition({0, c.normalized});
        EXPECT_NEAR(Y(), c.contentY, kPositionTolerance) << c.normalized;
        EXPECT_NEAR(scroll->normalizedPosition().y, c.normalized, kPositionTolerance);
    }
}

TEST_F(UiScrollViewTest, AShortListRestsAtTheTop) {
    content->Layout().SetSizeDelta({0, 40});
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll->normalizedPosition().y, 1);
    Fling(kMiddle, {0, 40}, 4); // pushed up, it springs back to the top
    world.Frames(60);
    EXPECT_NEAR(Y(), 0, kPositionTolerance);
}

TEST_F(UiScrollViewTest, TheContentFollowsTheFingerOnceTheDragStarts) {
    world.DragHold(kMiddle, {0, 60}, 6, kTouch);
    // The drag starts at the 10-pixel threshold; from there the list moves with the finger.
    EXPECT_NEAR(Y(), 50, kPositionTolerance);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, 1 - 50.0f / 300, kPositionTolerance);
}

TEST_F(UiScrollViewTest, AFlingGlidesOnAndDecelerates) {
    content->Layout().SetSizeDelta({0, 10000});
    world.Frame();
    Fling({100, 110}, {0, 80}, 4); // 20 pixels a frame upward: 1200 a second
    const float start = scroll->velocity().y;
    ASSERT_GT(start, 300); // the drag's speed, smoothed over its few frames
    float previousY = Y(), previousV = start;
    for (int frame = 1; frame <= 60; ++frame) {
        world.Frame();
        const float v = scroll->velocity().y;
        EXPECT_NEAR(v, previousV * std::pow(0.135f, kFrame), kPositionTolerance) << frame;
        EXPECT_GT(Y(), previousY);
        previousY = Y();
        previousV = v;
    }
    // One second keeps the deceleration rate of the speed.
    EXPECT_NEAR(scroll->velocity().y / start, 0.135f, 1e-4f);
    world.Frames(300);
    EXPECT_EQ(scroll->velocity().y, 0);
    const float rest = Y();
    world.Frames(10);
    EXPECT_EQ(Y(), rest);
}

TEST_F(UiScrollViewTest, PulledPastAnEndItSpringsBackToTheEdge) {
    struct Case {
        const char* name;
        float normalized; // where the list starts
        float pull;       // finger movement
        float edge;       // content position at that end
    };
    for (Case c : {Case{"top", 1, -90, 0}, Case{"bottom", 0, 90, 300}}) {
        scroll->SetNormalizedPosition({0, c.normalized});
        world.DragHold(kMiddle, {0, c.pull}, 8, kTouch);
        const float past = Y() - c.edge; // the rubber band shows less than the 80 pixels dragged
        EXPECT_GT(std::fabs(past), 10) << c.name;
        EXPECT_LT(std::fabs(past), 80) << c.name;
        world.Up(kMiddle + Vec2{0, c.pull}, kTouch);
        for (int frame = 0; frame < 60; ++frame) {
            world.Frame();
            // Critically damped: it never swings past the edge into the list.
            EXPECT_GE((Y() - c.edge) * (past > 0 ? 1 : -1), -kPositionTolerance)
                << c.name << " frame " << frame;
        }
        EXPECT_NEAR(Y(), c.edge, kPositionTolerance) << c.name;
        EXPECT_EQ(scroll->velocity(), (Vec2{0, 0})) << c.name;
        const size_t notifications = heard.size();
        world.Frames(5); // at rest it stays put
        EXPECT_EQ(heard.size(), notifications) << c.name;
    }
}

TEST_F(UiScrollViewTest, ListenersHearEveryChangeAndNothingElse) {
    world.Frames(3);
    EXPECT_TRUE(heard.empty());
    scroll->SetNormalizedPosition({0, 0.5f});
    world.Frames(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].y, 0.5f, kPositionTolerance);

    content->Layout().SetSizeDelta({0, 700}); // a longer list, the same position in units
    world.Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[1].y, 1 - 150.0f / 600, kPositionTolerance);
}

TEST_F(UiScrollViewTest, StopMovementAndATouchEndAGlide) {
    Fling({100, 110}, {0, 80}, 4);
    ASSERT_GT(scroll->velocity().y, 0);
    scroll->StopMovement();
    world.Frame();
    const float stopped = Y();
    const size_t notifications = heard.size();
    world.Frames(5);
    EXPECT_EQ(Y(), stopped);
    EXPECT_EQ(heard.size(), notifications);

    scroll->SetNormalizedPosition({0, 1});
    Fling({100, 110}, {0, 80}, 4);
    world.Down(kMiddle, kTouch); // a finger on the gliding list
    world.Frame();
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(UiScrollViewTest, TheWheelScrollsAndStopsAtTheEnds) {
    struct Case {
        float notches, contentY;
    };
    for (Case c : {Case{1, 0}, Case{-1, 60}, Case{-2, 180}, Case{-10, 300}, Case{3, 120}}) {
        world.Wheel(kMiddle, c.notches);
        world.Frame();
        EXPECT_NEAR(Y(), c.contentY, kPositionTolerance) << c.notches;
    }
    world.Wheel({10, 10}, -1); // outside the view
    world.Frame();
    EXPECT_NEAR(Y(), 120, kPositionTolerance);
}

TEST_F(UiScrollViewTest, AHorizontalBarScrollsSideways) {
    scroll->SetAxes(true, false);
    LayoutRect& layout = content->Layout();
    layout.SetAnchorMin({0, 0});
    layout.SetAnchorMax({0, 1});
    layout.SetSizeDelta({500, 0}); // 400 units hidden to the right
    world.Frame();
    EXPECT_EQ(scroll->normalizedPosition().x, 0);
    world.DragHold(kMiddle, {-110, 30}, 11, kTouch);
    // The first step crosses the threshold: the drag starts there and the list follows the other ten.
    EXPECT_NEAR(layout.anchoredPosition().x, -100, kPositionTolerance);
    EXPECT_EQ(layout.anchoredPosition().y, 0);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.25f, kPositionTolerance);
}

// A sideways list that starts at its right end: the wheel turned down shows what lies to the left,
// and turned up it comes back to that end and stops there.
TEST_F(UiScrollViewTest, TheWheelBringsTheStartOfABarThatStartsAtTheRight) {
    scroll->SetAxes(true, false);
    scroll->SetStartsAtRight(true);
    LayoutRect& layout = content->Layout();
    layout.SetAnchorMin({1, 0});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({1, 0.5f});
    layout.SetSizeDelta({500, 0}); // 400 units hidden to the left
    layout.SetAnchoredPosition({0, 0});
    world.Frame();
    EXPECT_EQ(scroll->normalizedPosition().x, 1);
    struct Case {
        float notches, contentX;
    };
    for (Case c : {Case{1, 0}, Case{-1, 60}, Case{-2, 180}, Case{2, 60}, Case{5, 0}}) {
        world.Wheel(kMiddle, c.notches);
        world.Frame();
        EXPECT_NEAR(layout.anchoredPosition().x, c.contentX, kPositionTolerance) << c.notches;
    }
}

TEST(UiScrollPhysicsTest, TheSpringIsExactForAnyStep) {
    float fine = -80, fineV = -300;
    for (int i = 0; i < 6; ++i) {
        ScrollPhysics::SpringStep(fine, fineV, 0, 0.1f, kFrame);
    }
    float coarse = -80, coarseV = -300;
    ScrollPhysics::SpringStep(coarse, coarseV, 0, 0.1f, 6 * kFrame);
    EXPECT_NEAR(fine, coarse, kPositionTolerance);
    EXPECT_NEAR(fineV, coarseV, kPositionTolerance);
    EXPECT_LT(fine, 0); // moving away at first, it turns without crossing the target

    float far = 1000, farV = 0;
    ScrollPhysics::SpringStep(far, farV, 5, 0.1f, 5); // a very long frame lands at rest
    EXPECT_EQ(far, 5);
    EXPECT_EQ(farV, 0);
}

TEST(UiScrollPhysicsTest, TheRubberBandShowsLessThanThePullAndTheView) {
    float previous = 0;
    for (float pull : {1.0f, 10.0f, 100.0f, 1000.0f, 100000.0f}) {
        const float shown = ScrollPhysics::RubberBand(pull, 200);
        EXPECT_GT(shown, previous);
        EXPECT_LT(shown, pull);
        EXPECT_LT(shown, 200);
        EXPECT_EQ(ScrollPhysics::RubberBand(-pull, 200), -shown);
        previous = shown;
    }
    EXPECT_EQ(ScrollPhysics::RubberBand(0, 200), 0);
    EXPECT_EQ(ScrollPhysics::RubberBand(50, 0), 0);
}

} // namespace
