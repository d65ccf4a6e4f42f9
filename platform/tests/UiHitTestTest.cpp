#include "platform/ui/RectMask.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include "platform/tests/UiTestHarness.h"

#include <gtest/gtest.h>

namespace {

class UiHitTestTest : public ::testing::Test {
  protected:
    UiHarness world;

    SceneObject& ImageBox(SceneObject& parent, const std::string& name, Rect rect) {
        SceneObject& object = UiHarness::Box(parent, name, rect);
        object.AddComponent<UiImage>();
        return object;
    }
    SceneObject* Hit(Vec2 p) const { return world.ui->HitTest(p); }
    SceneObject& Button(SceneObject& parent, const std::string& name, Rect rect) {
        SceneObject& object = ImageBox(parent, name, rect);
        object.AddComponent<UiButton>();
        return object;
    }
};

TEST_F(UiHitTestTest, TheTopmostGraphicTakesTheTap) {
    SceneObject& back = ImageBox(*world.canvasObject, "back", {10, 10, 100, 100});
    SceneObject& front = ImageBox(*world.canvasObject, "front", {50, 50, 100, 100});
    SceneObject& child = ImageBox(back, "child", {0, 0, 20, 20}); // drawn over its parent
    EXPECT_EQ(Hit({20, 60}), &back);
    EXPECT_EQ(Hit({60, 60}), &front); // the later sibling covers the earlier one
    EXPECT_EQ(Hit({15, 15}), &child);
    EXPECT_EQ(Hit({5, 5}), nullptr);
    EXPECT_EQ(Hit({150, 150}), nullptr); // rectangles exclude their top and right edges
    EXPECT_EQ(Hit({149.5f, 149.5f}), &front);
}

TEST_F(UiHitTestTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
    SceneObject& back = ImageBox(*world.canvasObject, "back", {0, 0, 100, 100});
    SceneObject& hidden = ImageBox(*world.canvasObject, "hidden", {0, 0, 100, 100});
    hidden.SetActive(false);
    SceneObject& disabled = ImageBox(*world.canvasObject, "disabled", {0, 0, 100, 100});
    disabled.GetComponent<UiImage>()->SetEnabled(false);
    SceneObject& decoration = ImageBox(*world.canvasObject, "decoration", {0, 0, 100, 100});
    decoration.GetComponent<UiImage>()->SetRaycastTarget(false);
    SceneObject& label = UiHarness::Box(*world.canvasObject, "label", {0, 0, 100, 100});
    label.AddComponent<UiText>().SetText("labels take no taps");
    EXPECT_EQ(Hit({50, 50}), &back);

    label.GetComponent<UiText>()->SetRaycastTarget(true);
    EXPECT_EQ(Hit({50, 50}), &label);
}

TEST_F(UiHitTestTest, MasksCutTheirDescendantsOut) {
    SceneObject& under = ImageBox(*world.canvasObject, "under", {0, 0, 200, 300});
    SceneObject& viewport = UiHarness::Box(*world.canvasObject, "viewport", {50, 50, 100, 100});
    viewport.AddComponent<RectMask>();
    SceneObject& inner = UiHarness::Box(viewport, "inner", {20, 20, 60, 60});
    inner.AddComponent<RectMask>();
    SceneObject& content = ImageBox(inner, "content", {-100, -100, 400, 400}); // far larger than both masks

    EXPECT_EQ(Hit({100, 100}), &content); // inside both masks
    EXPECT_EQ(Hit({60, 60}), &under);     // inside the outer mask only
    EXPECT_EQ(Hit({10, 10}), &under);     // outside both
    inner.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(Hit({60, 60}), &content);
    EXPECT_EQ(Hit({10, 10}), &under);
}

TEST_F(UiHitTestTest, HigherCanvasesAreOnTop) {
    SceneObject& dialog = world.engine.CreateObject("Dialog");
    Canvas& top = dialog.AddComponent<Canvas>();
    top.SetReferenceResolution({200, 300}); // canvas units are pixels
    top.SetSortingOrder(1);
    SceneObject& panel = ImageBox(dialog, "panel", {0, 0, 100, 100});
    SceneObject& editor = world.engine.CreateObject("Editor"); // later, but sorted below the dialog
    editor.AddComponent<Canvas>().SetReferenceResolution({200, 300});
    ImageBox(editor, "cover", {0, 0, 200, 300});
    world.Frame(); // the new canvases get the screen
    EXPECT_EQ(Hit({50, 50}), &panel);
    EXPECT_EQ(Hit({150, 150}), editor.Find("cover"));
}

// At 160 dpi a finger's 48 dp are 48 pixels: a control drawn smaller answers over that square where no
// other control is drawn, but never through something drawn over it, and never takes a tap from a
// neighbour's own face.
TEST_F(UiHitTestTest, SmallControlsAnswerOverAFingerSizedSquare) {
    SceneObject& back = ImageBox(*world.canvasObject, "back", {0, 0, 200, 300});
    SceneObject& small = Button(*world.canvasObject, "small", {40, 40, 20, 20}); // centre 50,50
    EXPECT_EQ(Hit({50, 50}), &small);
    EXPECT_EQ(Hit({27, 27}), &small); // 23 px left and below the centre
    EXPECT_EQ(Hit({73, 50}), &small);
    EXPECT_EQ(Hit({75, 50}), &back); // past the square's edge
    EXPECT_EQ(Hit({50, 25}), &back);

    // A neighbour 30 px along: each keeps its own face, and the room between goes to the nearer face.
    SceneObject& neighbour = Button(*world.canvasObject, "neighbour", {70, 40, 20, 20});
    EXPECT_EQ(Hit({62, 50}), &small);
    EXPECT_EQ(Hit({68, 50}), &neighbour);
    EXPECT_EQ(Hit({71, 50}), &neighbour);
    EXPECT_EQ(Hit({59, 50}), &small);

    // A panel drawn over the square's edge keeps its taps; a plain graphic under the control does not.
    SceneObject& panel = ImageBox(*world.canvasObject, "panel", {20, 20, 15, 15});
    EXPECT_EQ(Hit({30, 30}), &panel);
    EXPECT_EQ(Hit({38, 38}), &small);
    // A large control takes nothing around it.
    SceneObject& wide = Button(*world.canvasObject, "wide", {100, 200, 90, 60});
    EXPECT_EQ(Hit({101, 199}), &back);
    EXPECT_EQ(Hit({101, 201}), &wide);
}

} // namespace
