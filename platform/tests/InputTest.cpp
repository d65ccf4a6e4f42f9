#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace {

InputEvent KeyDown(Key key) {
    return InputEvent::KeyEvent(InputEventType::KeyDown, key);
}
InputEvent KeyUp(Key key) {
    return InputEvent::KeyEvent(InputEventType::KeyUp, key);
}

struct KeyState {
    bool held, down, up;
    friend bool operator==(const KeyState&, const KeyState&) = default;
};

KeyState StateOf(const Input& input, Key key) {
    return {input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)};
}

TEST(InputTest, KeyDownAndKeyUpLastExactlyOneFrame) {
    Input input;
    input.Inject(KeyDown(Key::Escape));
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, false, false})); // not before the frame starts
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{true, true, false}));
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{true, false, false}));
    input.Inject(KeyUp(Key::Escape));
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, false, true}));
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::Escape), (KeyState{false, false, false}));
    EXPECT_EQ(StateOf(input, Key::S), (KeyState{false, false, false}));
}

TEST(InputTest, RepeatsOfAHeldKeyAreNotNewPresses) {
    Input input;
    input.Inject(KeyDown(Key::S));
    input.BeginFrame();
    InputEvent repeat = KeyDown(Key::S);
    repeat.repeat = true;
    input.Inject(repeat);
    input.Inject(KeyDown(Key::S)); // a second plain down while held changes nothing either
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::S), (KeyState{true, false, false}));
}

TEST(InputTest, APressAndReleaseBetweenFramesStillReadsAsDownForOneFrame) {
    Input input;
    input.Inject(KeyDown(Key::S));
    input.Inject(KeyUp(Key::S));
    input.Inject(KeyUp(Key::A)); // a release of a key never pressed is no release
    input.BeginFrame();
    EXPECT_EQ(StateOf(input, Key::S), (KeyState{false, true, true}));
    EXPECT_EQ(StateOf(input, Key::A), (KeyState{false, false, false}));
}

TEST(InputTest, EventsInjectedDuringAFrameWaitForTheNextOne) {
    Input input;
    input.BeginFrame();
    input.Inject(KeyDown(Key::Digit3));
    EXPECT_FALSE(input.GetKeyDown(Key::Digit3));
    EXPECT_TRUE(input.FrameEvents().empty());
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Digit3));
    ASSERT_EQ(input.FrameEvents().size(), 1u);
    EXPECT_EQ(input.FrameEvents()[0].key, Key::Digit3);
    input.BeginFrame();
    EXPECT_TRUE(input.FrameEvents().empty());
}

TEST(InputTest, MouseStaysAfterReleaseWhileALiftedFingerIsGone) {
    Input input;
    input.Inject(InputEvent::Pointer(InputEventType::PointerMove, kMousePointer, {5, 6}));
    input.Inject(InputEvent::Pointer(InputEventType::PointerDown, 1, {10, 20}));
    input.BeginFrame();
    ASSERT_EQ(input.Pointers().size(), 2u);
    ASSERT_NE(input.FindPointer(kMousePointer), nullptr);
    EXPECT_FALSE(input.FindPointer(kMousePointer)->pressed);
    ASSERT_NE(input.FindPointer(1), nullptr);
    EXPECT_TRUE(input.FindPointer(1)->pressed);

    input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, {7, 8}));
    input.Inject(InputEvent::Pointer(InputEventType::PointerMove, 1, {11, 21}));
    input.BeginFrame();
    EXPECT_TRUE(input.FindPointer(kMousePointer)->pressed);
    EXPECT_EQ(input.FindPointer(kMousePointer)->position, (Vec2{7, 8}));
    EXPECT_EQ(input.FindPointer(1)->position, (Vec2{11, 21}));

    input.Inject(InputEvent::Pointer(InputEventType::PointerUp, kMousePointer, {9, 9}));
    input.Inject(InputEvent::Pointer(InputEventType::PointerUp, 1, {12, 22}));
    input.Inject(InputEvent::Pointer(InputEventType::PointerUp, 4, {0, 0})); // a finger never seen
    input.BeginFrame();
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_FALSE(input.FindPointer(kMousePointer)->pressed);
    EXPECT_EQ(input.FindPointer(kMousePointer)->position, (Vec2{9, 9}));
    EXPECT_EQ(input.FindPointer(1), nullptr);
    EXPECT_EQ(input.FrameEvents().size(), 3u); // the interface still sees every release
}

TEST(InputTest, LosingFocusReleasesKeysAndFingers) {
    Input input;
    input.Inject(KeyDown(Key::A));
    input.Inject(InputEvent::Pointer(InputEventType::PointerDown, kMousePointer, {1, 1}));
    input.Inject(InputEvent::Pointer(InputEventType::PointerDown, 2, {3, 3}));
    input.BeginFrame();
    input.Inject(InputEvent::Of(InputEventType::FocusLost));
    input.BeginFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_EQ(StateOf(input, Key::A), (KeyState{false, false, true}));
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_FALSE(input.Pointers()[0].pressed);
    input.Inject(InputEvent::Of(InputEventType::FocusGained));
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
}

TEST(InputTest, WheelSumsOverTheFrameAndWindowStatesFollowTheirEvents) {
    Input input;
    InputEvent wheel = InputEvent::Of(InputEventType::Wheel);
    wheel.wheel = {0, 1};
    input.Inject(wheel);
    wheel.wheel = {0.5f, 2};
    input.Inject(wheel);
    input.Inject(InputEvent::Of(InputEventType::Minimised));
    input.Inject(InputEvent::Of(InputEventType::QuitRequested));
    input.BeginFrame();
    EXPECT_EQ(input.WheelDelta(), (Vec2{0.5f, 3}));
    EXPECT_TRUE(input.IsMinimised());
    EXPECT_TRUE(input.QuitRequested());

    input.Inject(InputEvent::Of(InputEventType::Restored));
    input.BeginFrame();
    EXPECT_EQ(input.WheelDelta(), (Vec2{0, 0}));
    EXPECT_FALSE(input.IsMinimised());
    EXPECT_TRUE(input.QuitRequested()); // a quit request stays until the app acts on it
}

} // namespace
