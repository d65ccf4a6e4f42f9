#include "platform/ui/UiButton.h"

#include "platform/tests/UiTestHarness.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fades are computed in floats frame by frame.
constexpr float kColorTolerance = 1e-5f;
constexpr float kFrame = 1.0f / 60;
constexpr int kTouch = 1;

constexpr RgbaColor kNormal{1, 1, 1, 1}, kHighlighted{0.9f, 0.8f, 0.7f, 1}, kPressed{0.5f, 0.4f, 0.3f, 1},
    kSelected{0.2f, 0.6f, 0.2f, 1}, kDisabled{0.5f, 0.5f, 0.5f, 0.5f};

void ExpectColor(RgbaColor got, RgbaColor want) {
    EXPECT_NEAR(got.r, want.r, kColorTolerance);
    EXPECT_NEAR(got.g, want.g, kColorTolerance);
    EXPECT_NEAR(got.b, want.b, kColorTolerance);
    EXPECT_NEAR(got.a, want.a, kColorTolerance);
}

class UiButtonTest : public ::testing::Test {
  protected:
    UiButtonTest() {
        button = &AddButton(*world.canvasObject, "Button", {50, 50, 100, 40}, clicks);
        image = button->Object().GetComponent<UiImage>();
        world.Frame(); // wakes the scene: the button takes its own image as target
    }

    UiButton& AddButton(SceneObject& parent, const std::string& name, Rect rect, int& counter) {
        SceneObject& object = UiHarness::Box(parent, name, rect);
        object.AddComponent<UiImage>();
        UiButton& b = object.AddComponent<UiButton>();
        ButtonColors colors;
        colors.normalColor = kNormal;
        colors.highlightedColor = kHighlighted;
        colors.pressedColor = kPressed;
        colors.selectedColor = kSelected;
        colors.disabledColor = kDisabled;
        b.SetColors(colors);
        b.AddClickListener([&counter] { ++counter; });
        return b;
    }

    UiHarness world;
    int clicks = 0;
    UiButton* button = nullptr;
    UiImage* image = nullptr;
    static constexpr Vec2 kInside{100, 70}, kOutside{10, 10};
};

TEST_F(UiButtonTest, TakesItsOwnImageAsTarget) {
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_EQ(button->state(), ButtonState::Normal);
    ExpectColor(image->stateTint(), kNormal);
}

TEST_F(UiButtonTest, ClicksOnlyWhenReleasedOverItself) {
    struct Case {
        const char* name;
        std::vector<Vec2> path; // down at the first point, moves, up at the last
        int clicks;
    };
    const Case cases[] = {
        {"down and up inside", {kInside, kInside}, 1},
        {"released outside", {kInside, kOutside}, 0},
        {"pressed outside", {kOutside, kInside}, 0},
        {"left and came back", {kInside, {100, 100}, kInside}, 1},
        {"small wobble", {kInside, {104, 73}, kInside}, 1},
    };
    for (int pointer : {kMousePointer, kTouch}) {
        for (const Case& c : cases) {
            clicks = 0;
            world.Down(c.path.front(), pointer);
            world.Frame();
            for (size_t i = 1; i + 1 < c.path.size(); ++i) {
                world.Move(c.path[i], pointer);
                world.Frame();
            }
            world.Up(c.path.back(), pointer);
            world.Frame();
            EXPECT_EQ(clicks, c.clicks) << c.name << ", pointer " << pointer;
            world.Tap(kOutside, pointer); // clears the selection a click leaves
        }
    }
}

TEST_F(UiButtonTest, StateColoursFadeOnTheFrameClock) {
    world.Move(kInside); // the mouse hovers
    world.Frame();
    EXPECT_EQ(button->state(), ButtonState::Highlighted);
    ExpectColor(image->stateTint(), UiColor::Lerp(kNormal, kHighlighted, kFrame / 0.1f));
    world.Frames(5); // 0.1 s in all: the default fade is over
    ExpectColor(image->stateTint(), kHighlighted);

    world.Down(kInside);
    world.Frames(3); // half way from highlighted to pressed
    EXPECT_EQ(button->state(), ButtonState::Pressed);
    const RgbaColor halfway = UiColor::Lerp(kHighlighted, kPressed, 0.5f);
    ExpectColor(image->stateTint(), halfway);

    // Released half way: the fade to the selected colour starts from where the tint is.
    world.Up(kInside);
    world.Frame();
    EXPECT_EQ(button->state(), ButtonState::Selected);
    ExpectColor(image->stateTint(), UiColor::Lerp(halfway, kSelected, kFrame / 0.1f));

    ButtonColors doubled = button->colors();
    doubled.colorMultiplier = 2;
    doubled.fadeDuration = 0;
    button->SetColors(doubled);
    ExpectColor(image->stateTint(), UiColor::Scale(kSelected, 2));
    ExpectColor(image->DrawnColor(), UiColor::Scale(kSelected, 2)); // the image's own colour is white
}

TEST_F(UiButtonTest, AClickSelectsUntilTheNextPressElsewhere) {
    world.Tap(kInside, kTouch);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), ButtonState::Selected); // a finger that left does not hover
    EXPECT_EQ(world.ui->Events().selected(), button);
    world.Tap(kInside, kTouch); // pressing it again keeps it selected
    EXPECT_EQ(button->state(), ButtonState::Selected);
    world.Tap(kOutside, kTouch);
    EXPECT_EQ(button->state(), ButtonState::Normal);
    EXPECT_EQ(world.ui->Events().selected(), nullptr);
    world.Frames(6);
    ExpectColor(image->stateTint(), kNormal);
}

TEST_F(UiButtonTest, ADisabledButtonShowsItAndSwallowsTaps) {
    int behindClicks = 0;
    UiButton& behind = AddButton(*world.canvasObject, "Behind", {0, 0, 200, 300}, behindClicks);
    button->Object().SetSiblingIndex(1); // drawn over the big one
    button->SetInteractable(false);
    world.Frames(6);
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    ExpectColor(image->stateTint(), kDisabled);
    world.Tap(kInside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behindClicks, 0); // the tap does not fall through
    world.Tap(kOutside);
    EXPECT_EQ(behindClicks, 1);
    EXPECT_EQ(behind.state(), ButtonState::Selected);

    // Code may still click it, as a tap would when enabled.
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ADragThatScrollsCancelsThePress) {
    SceneObject& viewport = UiHarness::Box(*world.canvasObject, "Viewport", {0, 100, 200, 200});
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<UiImage>();
    ScrollView& scroll = viewport.AddComponent<ScrollView>();
    SceneObject& content = UiHarness::Box(viewport, "Content", {0, -400, 200, 600});
    scroll.SetContent(&content);
    int listClicks = 0;
    UiButton& cell = AddButton(content, "Cell", {50, 450, 100, 100}, listClicks);
    world.Frame();

    const Vec2 onCell{100, 150};
    world.DragHold(onCell, {0, 4}, 1, kTouch); // below the threshold: still a press
    EXPECT_EQ(cell.state(), ButtonState::Pressed);
    world.Move(onCell + Vec2{0, 30}, kTouch);
    world.Frame();
    EXPECT_TRUE(scroll.dragging());
    EXPECT_EQ(cell.state(), ButtonState::Normal);
    world.Move(onCell, kTouch); // back over the cell: the press stays cancelled
    world.Up(onCell, kTouch);
    world.Frame();
    EXPECT_EQ(listClicks, 0);
    EXPECT_EQ(cell.state(), ButtonState::Normal);
    EXPECT_FALSE(scroll.dragging());
}

TEST_F(UiButtonTest, LosingFocusOrAReleaseCancelsThePress) {
    world.Down(kInside, kTouch);
    world.Frame();
    ASSERT_EQ(button->state(), ButtonState::Pressed);
    world.input.Inject(InputEvent::Of(InputEventType::FocusLost));
    world.Frame();
    EXPECT_EQ(button->state(), ButtonState::Normal);
    world.Up(kInside, kTouch); // the release the window saw no more
    world.Frame();
    EXPECT_EQ(clicks, 0);

    world.Down(kInside); // a press whose release went missing…
    world.Frame();
    world.Down(kOutside); // …gives way to the next press
    world.Up(kInside);
    world.Frame();
    EXPECT_EQ(clicks, 0);
    world.Tap(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, AClonePointsAtItsOwnImageAndHasNoListeners) {
    SceneObject& copy = button->Object().Clone(*world.canvasObject);
    UiButton* cloned = copy.GetComponent<UiButton>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->targetGraphic(), copy.GetComponent<UiImage>());
    EXPECT_EQ(cloned->colors(), button->colors());
    copy.Layout().SetAnchoredPosition({50, 200});
    world.Frame();
    world.Tap({100, 220});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cloned->state(), ButtonState::Selected); // the tap reached the copy
}

} // namespace

TEST_F(UiButtonTest, AHeldPressIsALongPressInsteadOfAClickOnceItHasListeners) {
    int longPresses = 0;
    // Holds a press for that many frames (1/60 s each: 30 frames are the half second) and releases.
    auto hold = [&](int frames) {
        clicks = 0;
        longPresses = 0;
        world.Down(kInside);
        world.Frames(frames);
        world.Up(kInside);
        world.Frame();
        world.Tap(kOutside);
    };
    hold(90);
    EXPECT_EQ(clicks, 1) << "without a long-press listener a held press still clicks";

    button->AddLongPressListener([&longPresses] { ++longPresses; });
    struct Case {
        int heldFrames;
        int clicks, longPresses;
    };
    for (const Case& c : {Case{10, 1, 0}, Case{40, 0, 1}, Case{200, 0, 1}}) {
        hold(c.heldFrames);
        EXPECT_EQ(clicks, c.clicks) << c.heldFrames << " frames";
        EXPECT_EQ(longPresses, c.longPresses) << c.heldFrames << " frames";
    }
}
