#include "editor_ui/Rotator.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<Sprite> Picture() {
    return Sprite::Create(std::make_shared<Texture>(2, 2));
}

// Five frames at 0.08 s a frame on a 60-frames-a-second clock.
class RotatorTest : public ::testing::Test {
  protected:
    RotatorTest() {
        SceneObject& object = engine.CreateObject("Spinner");
        image = &object.AddComponent<UiImage>();
        image->SetSprite(initial);
        rotator = &object.AddComponent<Rotator>();
        for (int k = 0; k < 5; ++k) {
            rotator->cadrs.push_back(Picture());
        }
    }
    // The frame on show, or -1 for the picture the image had before.
    int Shown() const {
        const auto& frames = rotator->cadrs;
        auto found = std::find(frames.begin(), frames.end(), image->sprite());
        return found == frames.end() ? -1 : int(found - frames.begin());
    }

    Engine engine;
    std::shared_ptr<Sprite> initial = Picture();
    UiImage* image = nullptr;
    Rotator* rotator = nullptr;
};

TEST_F(RotatorTest, StepsEveryFpsSecondsThroughTheFramesAndWrapsToTheFirst) {
    engine.StepFrames(4); // 0.067 s: no step yet
    EXPECT_EQ(Shown(), -1);
    std::vector<int> sequence;
    for (int frame = 5; frame <= 60; ++frame) {
        engine.Step();
        if (sequence.empty() || sequence.back() != Shown()) {
            sequence.push_back(Shown());
        }
    }
    // The first step comes at 0.083 s; twelve steps fit in one second at 12.5 a second.
    EXPECT_EQ(sequence, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2}));
    EXPECT_EQ(rotator->i, 2);
}

TEST_F(RotatorTest, AtMostOneStepHappensPerEngineFrame) {
    rotator->fps = 0.001f;
    engine.StepFrames(3);
    EXPECT_EQ(rotator->i, 3);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(RotatorTest, WithoutFramesTheImageKeepsItsPicture) {
    rotator->cadrs.clear();
    engine.StepFrames(30);
    EXPECT_EQ(image->sprite(), initial);
}

} // namespace
