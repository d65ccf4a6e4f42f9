#include "platform/ui/RectMask.h"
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

} // namespace
