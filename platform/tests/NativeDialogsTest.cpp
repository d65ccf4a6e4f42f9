#include "platform/native/desktop/DesktopDialogs.h"
#include "platform/tests/UiTestHarness.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

RgbaColor Hex(int rgb) {
    return Color32{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                   255}
        .ToColor();
}

class NativeDialogsTest : public ::testing::Test {
  protected:
    NativeDialogsTest() : ui(kWidth, kHeight, true), dialogs(ui.engine) {}

    SceneObject& Part(std::size_t dialog, const std::string& path) {
        SceneObject* object = dialogs.DialogObject(dialog).Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string TextOf(std::size_t dialog, const std::string& path) {
        return Part(dialog, path).GetComponent<UiText>()->text();
    }
    Vec2 Centre(SceneObject& object) {
        Rect rect = object.Layout().WorldRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    UiHarness ui;
    DesktopDialogs dialogs;
};

TEST_F(NativeDialogsTest, ShowsTitleMessageAndButtonsInTheThemeColours) {
    AlertDialog dialog{"Saving error", "Save image to gallery failed with error: disk full", {}};
    dialog.AddButton("OK", [] {});
    dialog.AddButton("Retry", [] {});
    dialogs.Show(dialog);
    ui.Frame();

    ASSERT_EQ(dialogs.OpenCount(), 1u);
    EXPECT_EQ(dialogs.Dialog(0).title, "Saving error");
    EXPECT_EQ(TextOf(0, "Panel/Title"), "Saving error");
    EXPECT_EQ(TextOf(0, "Panel/Message"), "Save image to gallery failed with error: disk full");
    EXPECT_EQ(TextOf(0, "Panel/Button0/Label"), "OK");
    EXPECT_EQ(TextOf(0, "Panel/Button1/Label"), "Retry");
    EXPECT_EQ(Part(0, "Panel").GetComponent<UiImage>()->color(), Hex(0xFFADBB));
    EXPECT_EQ(Part(0, "Panel/Face").GetComponent<UiImage>()->color(), Hex(0xFBEEF0));
    EXPECT_EQ(Part(0, "Panel/Title").GetComponent<UiText>()->color(), Hex(0x822A3B));
    const ButtonColors& colors = Part(0, "Panel/Button1").GetComponent<UiButton>()->colors();
    EXPECT_EQ(colors.normalColor, Hex(0xFFF5F7));
    EXPECT_EQ(colors.highlightedColor, Hex(0xFFD3DC));
    EXPECT_EQ(colors.pressedColor, Hex(0xEABDC6));

    // The card is drawn in the middle of the screen in its background colour.
    Vec2 face = Centre(Part(0, "Panel/Face"));
    Result<PixelImage> pixels = ui.device->ReadPixels({face.x - 2, face.y + 100, 1, 1});
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    Color32 drawn{pixels->rgba[0], pixels->rgba[1], pixels->rgba[2], pixels->rgba[3]};
    EXPECT_EQ(drawn, Color32::From(Hex(0xFBEEF0)));
}

// Right to left the buttons' row starts at the right: the first button stands where the last one
// stands left to right, and the other way round.
TEST_F(NativeDialogsTest, RightToLeftTheFirstButtonStandsAtTheRight) {
    for (const bool rightToLeft : {false, true}) {
        dialogs.rightToLeft = [rightToLeft] { return rightToLeft; };
        AlertDialog dialog{"Link", "Open the avatar?", {}};
        dialog.AddButton("Open", [] {});
        dialog.AddButton("Later", [] {});
        dialog.AddButton("Never", [] {});
        dialogs.Show(dialog);
    }
    ui.Frame();
    // Each button as shares of its panel, from the panel's lower-left corner.
    auto place = [this](std::size_t dialog, std::size_t button) {
        const Rect panel = Part(dialog, "Panel").Layout().WorldRect();
        const Rect rect = Part(dialog, "Panel/Button" + std::to_string(button)).Layout().WorldRect();
        return Rect{(rect.x - panel.x) / panel.width, (rect.y - panel.y) / panel.height,
                    rect.width / panel.width, rect.height / panel.height};
    };
    EXPECT_LT(place(0, 0).x, place(0, 2).x);
    for (std::size_t i = 0; i < 3; ++i) {
        const Rect rightToLeft = place(1, i), leftToRight = place(0, 2 - i);
        EXPECT_NEAR(rightToLeft.x, leftToRight.x, 1e-4f) << "button " << i;
        EXPECT_NEAR(rightToLeft.y, leftToRight.y, 1e-4f) << "button " << i;
        EXPECT_NEAR(rightToLeft.width, leftToRight.width, 1e-4f) << "button " << i;
    }
}

// A dialog opened while the app runs (its parts wake as they are added) is laid out as one opened
// before the first frame: the card keeps its size and holds its buttons.
TEST_F(NativeDialogsTest, ADialogOpenedLaterIsLaidOutAsTheFirstOne) {
    auto open = [this] {
        AlertDialog dialog{"Title", "Message", {}};
        dialog.AddButton("OK", [] {});
        dialog.AddButton("Cancel", [] {});
        dialogs.Show(dialog);
        ui.Frame();
        return std::pair{Part(0, "Panel").Layout().WorldRect(),
                         Part(0, "Panel/Button1").Layout().WorldRect()};
    };
    const auto [firstPanel, firstButton] = open();
    ASSERT_GT(firstPanel.width, 0);
    dialogs.PressButton(0);
    ui.Frame();
    const auto [panel, button] = open();
    EXPECT_EQ(panel, firstPanel);
    EXPECT_EQ(button, firstButton);
    EXPECT_TRUE(panel.Contains(button.center()));
}

TEST_F(NativeDialogsTest, ATapOnAButtonClosesTheDialogBeforeItsCallbackRuns) {
    std::vector<std::string> pressed;
    std::size_t openDuringCallback = 99;
    AlertDialog dialog{"Title", "Message", {}};
    dialog.AddButton("No", [&] { pressed.push_back("No"); });
    dialog.AddButton("Yes", [&] {
        pressed.push_back("Yes");
        openDuringCallback = dialogs.OpenCount();
    });
    dialogs.Show(dialog);
    ui.Frame();
    SceneObject* object = &dialogs.DialogObject(0);

    ui.Tap(Centre(Part(0, "Panel/Button1")));
    EXPECT_EQ(pressed, std::vector<std::string>{"Yes"});
    EXPECT_EQ(openDuringCallback, 0u);
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    EXPECT_EQ(ui.engine.Find("AlertDialog"), nullptr);
    (void)object;
}

TEST_F(NativeDialogsTest, TapsBesideTheCardDoNotReachWhatLiesBehind) {
    int behind = 0;
    SceneObject& button = ui.Box("Behind", {0, 0, float(kWidth), 100});
    button.AddComponent<UiImage>();
    button.AddComponent<UiButton>().AddClickListener([&] { ++behind; });
    dialogs.Show({"Title", "Message", {}});
    ui.Frame();

    ui.Tap({float(kWidth) / 2, 50});
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(dialogs.OpenCount(), 1u) << "a tap beside the card does not close it";
    dialogs.PressButton(0);
    ui.Frame();
    ui.Tap({float(kWidth) / 2, 50});
    EXPECT_EQ(behind, 1);
}

TEST_F(NativeDialogsTest, ADialogWithoutButtonsGetsOkAndALaterDialogLiesOnTop) {
    dialogs.Show({"First", "", {}});
    AlertDialog second{"Second", "", {}};
    std::string opened;
    second.AddButton("Next", [&] {
        AlertDialog third{"Third", "", {}};
        dialogs.Show(third);
        opened = dialogs.Dialog(dialogs.OpenCount() - 1).title;
    });
    dialogs.Show(second);
    ui.Frame();

    ASSERT_EQ(dialogs.OpenCount(), 2u);
    EXPECT_EQ(TextOf(0, "Panel/Button0/Label"), "OK");
    EXPECT_GT(dialogs.DialogObject(1).GetComponent<Canvas>()->sortingOrder(),
              dialogs.DialogObject(0).GetComponent<Canvas>()->sortingOrder());
    // The two cards overlap: the tap goes to the later one.
    ui.Tap(Centre(Part(1, "Panel/Button0")));
    EXPECT_EQ(opened, "Third");
    ASSERT_EQ(dialogs.OpenCount(), 2u);
    EXPECT_EQ(dialogs.Dialog(0).title, "First");
    EXPECT_EQ(dialogs.Dialog(1).title, "Third");
}

// An alert that follows another by taps, as "Saved" follows a confirmation: shown from the tapped
// button's callback, in the frame after the tap, and a few frames later. Each is laid out as the first
// one was, and a tap where its buttons are drawn closes it.
TEST_F(NativeDialogsTest, AnAlertShownRightAfterATappedOneClosesIsWholeAndTakesTaps) {
    auto confirmation = [this](std::function<void()> yes) {
        AlertDialog dialog{"Clear all", "Start again from an empty avatar?", {}};
        dialog.AddButton("Cancel", [] {});
        dialog.AddButton("Clear", std::move(yes));
        return dialog;
    };
    int closed = 0;
    auto saved = [&] {
        AlertDialog dialog{"Saved", "The picture is in the gallery.", {}};
        dialog.AddButton("OK", [&] { ++closed; });
        dialog.AddButton("Share", [] {});
        return dialog;
    };
    dialogs.Show(confirmation(nullptr));
    ui.Frame();
    const Rect first = Part(0, "Panel").Layout().WorldRect();
    const Rect firstButton = Part(0, "Panel/Button0").Layout().WorldRect();
    ASSERT_GT(first.width, 0);
    ui.Tap(Centre(Part(0, "Panel/Button1")));
    ASSERT_EQ(dialogs.OpenCount(), 0u);

    struct Case {
        const char* name;
        int framesBefore; // frames between the tap that closed the confirmation and the alert
    };
    for (const Case& c : {Case{"from the callback", -1}, Case{"the next frame", 0}, Case{"later", 3}}) {
        if (c.framesBefore < 0) {
            dialogs.Show(confirmation([&] { dialogs.Show(saved()); }));
            ui.Frame();
            ui.Tap(Centre(Part(0, "Panel/Button1")));
        } else {
            dialogs.Show(confirmation(nullptr));
            ui.Frame();
            ui.Tap(Centre(Part(0, "Panel/Button1")));
            ui.Frames(c.framesBefore);
            dialogs.Show(saved());
        }
        ui.Frame();
        ASSERT_EQ(dialogs.OpenCount(), 1u) << c.name;
        EXPECT_EQ(Part(0, "Panel").Layout().WorldRect(), first) << c.name;
        EXPECT_EQ(Part(0, "Panel/Button0").Layout().WorldRect(), firstButton) << c.name;
        const int before = closed;
        ui.Tap(firstButton.center());
        EXPECT_EQ(closed, before + 1) << c.name;
        EXPECT_EQ(dialogs.OpenCount(), 0u) << c.name;
    }
}

} // namespace
